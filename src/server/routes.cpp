// Request handlers of the companion server, shared by its plain and TLS listeners.
#include "server/routes.h"

#include <httplib.h>

#include "server/time_text.h"

namespace server {
namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kAllowedMethods = "GET, HEAD";

// Bodies for the errors the library raises on its own (malformed request, over-long line, body too big).
std::string ErrorText(int status) {
    switch (status) {
        case 400:
            return "bad request\n";
        case 404:
            return "not found\n";
        case 408:
            return "request timeout\n";
        case 413:
            return "payload too large\n";
        case 414:
            return "uri too long\n";
        case 416:
            return "range not satisfiable\n";
        default:
            return "error " + std::to_string(status) + "\n";
    }
}

void RefuseMethod(const httplib::Request&, httplib::Response& res) {
    res.status = 405;
    res.set_header("Allow", kAllowedMethods);
    res.set_content("method not allowed\n", kTextType);
}

}  // namespace

void InstallRoutes(httplib::Server& http, const RouteSettings& settings) {
    // The library serves HEAD through the GET handlers and leaves the body out.
    http.Get("/", [clock = settings.clock](const httplib::Request&, httplib::Response& res) {
        // A cached time would be a wrong time.
        res.set_header("Cache-Control", "no-store");
        res.set_content(FormatUtcTime(clock->Now()), kTextType);
    });

    const ContentFolder content = settings.content;
    const LogSink log = settings.log;
    const std::string scheme = settings.scheme;
    // The library has already percent-decoded req.path; the folder decides whether it names a file.
    http.Get("/.+", [content, log, scheme](const httplib::Request& req, httplib::Response& res) {
        const auto file = content.Resolve(req.path);
        if (!file) {
            res.status = 404;
            res.set_content("not found\n", kTextType);
            return;
        }
        auto bytes = ReadWholeFile(*file, kMaxContentFileBytes);
        if (!bytes) {
            log(scheme + " error: cannot read content file " + file->filename().string() +
                " (unreadable or over " + std::to_string(kMaxContentFileBytes) + " bytes)");
            res.status = 500;
            res.set_content("cannot read the file\n", kTextType);
            return;
        }
        res.set_header("Cache-Control", "no-cache");
        res.set_content(*bytes, std::string(ContentTypeFor(req.path)));
    });

    // Other methods get 405. Without a body that is answered before routing (the library would refuse a
    // bodiless POST as malformed); with one, the method handlers below answer after the library has read
    // (and bounded) the body, so a kept-alive connection stays in step.
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET" || req.method == "HEAD" || req.has_header("Content-Length") ||
            req.has_header("Transfer-Encoding")) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        RefuseMethod(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    http.Post(".*", RefuseMethod);
    http.Put(".*", RefuseMethod);
    http.Patch(".*", RefuseMethod);
    http.Delete(".*", RefuseMethod);
    http.Options(".*", RefuseMethod);

    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
            // TRACE or CONNECT with a body finds no handler kind in the library, which then answers 400.
            if (res.status == 400 && (req.method == "TRACE" || req.method == "CONNECT")) {
                RefuseMethod(req, res);
                return httplib::Server::HandlerResponse::Handled;
            }
            if (res.body.empty()) {
                res.set_content(ErrorText(res.status), kTextType);
            }
            return httplib::Server::HandlerResponse::Handled;
        }));

    http.set_logger([log, scheme](const httplib::Request& req, const httplib::Response& res) {
        log(FormatRequestLine(scheme, req.method, req.path, res.status));
    });
}

}  // namespace server
