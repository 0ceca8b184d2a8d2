// The server's answers: GET / tells the time, GET /<file> serves a content file, other methods get 405.
#pragma once

#include <memory>
#include <string>

#include "server/content_folder.h"
#include "server/reported_clock.h"
#include "server/request_log.h"

namespace httplib {
class Server;
}

namespace server {

struct RouteSettings {
    ContentFolder content;                       // where GET /<file> reads from
    std::shared_ptr<const ReportedClock> clock;  // what GET / reports
    std::string scheme;                          // "http" or "https", for the log lines
    LogSink log;                                 // one line per request
};

// Installs the handlers, the error bodies and the request logger on `http` (plain or TLS).
void InstallRoutes(httplib::Server& http, const RouteSettings& settings);

}  // namespace server
