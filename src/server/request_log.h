// The server's log: one line per request (scheme, method, path, status), written to a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace server {

// Receives whole lines without the newline; called from the request threads, so it must be thread-safe.
using LogSink = std::function<void(std::string_view line)>;

// Writes each line to stderr in one call, so lines from parallel requests do not interleave.
LogSink StderrLogSink();

// "http GET /play.txt 200". Only the path is logged, never the query or headers, which may carry tokens;
// bytes outside printable ASCII are written as %XX so a hostile path cannot forge log lines.
std::string FormatRequestLine(std::string_view scheme, std::string_view method, std::string_view path,
                              int status);

}  // namespace server
