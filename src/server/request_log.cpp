// Formats and writes the per-request log lines.
#include "server/request_log.h"

#include <cstdio>

namespace server {
namespace {

// Builds request log lines and supplies a sink that writes them to stderr. FormatRequestLine
// passes the client's method and path through AppendEscaped, so a space or newline in them cannot
// add a field or a line.
constexpr size_t kMaxLoggedPathBytes = 200;  // longer paths are cut, so one request is one short line
constexpr size_t kMaxLoggedMethodBytes = 16;

void AppendEscaped(std::string& out, std::string_view text, size_t max_bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < text.size(); ++i) {
        // The cap counts input bytes: 200 bytes that all need escaping become 600 characters plus
        // the dots.
        if (i == max_bytes) {
            out += "...";
            return;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        // Escaping '%' itself keeps a literal "%0A", logged as "%250A", distinct from a real
        // newline.
        if (byte <= 0x20 || byte >= 0x7f || byte == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        } else {
            out += static_cast<char>(byte);
        }
    }
}

}  // namespace

LogSink StderrLogSink() {
    return [](std::string_view line) {
        std::string text(line);
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), stderr);
    };
}

std::string FormatRequestLine(std::string_view scheme, std::string_view method, std::string_view path,
                              int status) {
    std::string line(scheme);
    line += ' ';
    AppendEscaped(line, method.empty() ? std::string_view("-") : method, kMaxLoggedMethodBytes);
    line += ' ';
    AppendEscaped(line, path.empty() ? std::string_view("-") : path, kMaxLoggedPathBytes);
    line += ' ';
    line += std::to_string(status);
    return line;
}

}  // namespace server
