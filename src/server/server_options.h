// Command-line settings of the companion server and the parser that reads them.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace server {

inline constexpr int kDefaultPort = 8080;
// The clock offset is kept within a century so the shifted time stays far inside the clock's range.
inline constexpr double kMaxClockOffsetSeconds = 100.0 * 365.0 * 24.0 * 3600.0;

struct ServerOptions {
    std::string host = "127.0.0.1";     // address to listen on; loopback unless told otherwise
    int port = kDefaultPort;            // plain HTTP port; 0 picks a free one
    std::filesystem::path content_dir;  // folder whose plain files are served
    double clock_offset_seconds = 0.0;  // added to the reported time; negative moves it back
    // The first reported time (before the offset), running on in real time; none: the machine's clock.
    std::optional<std::chrono::system_clock::time_point> fixed_time;
    std::filesystem::path tls_cert_file;  // PEM certificate (chain); HTTPS runs only with it and the key
    std::filesystem::path tls_key_file;   // PEM private key of that certificate
    int tls_port = 0;                     // HTTPS port; 0 picks a free one

    bool TlsEnabled() const { return !tls_cert_file.empty(); }
};

// What the command line asks for: options to run with, the usage text, or an error (exit 2).
struct ParsedOptions {
    std::optional<ServerOptions> options;  // set when the server should run
    bool show_help = false;                // --help / -h
    std::string error;                     // why the command line was refused
};

// `args` excludes the program name. Flags take their value as the next argument or after '='.
ParsedOptions ParseServerOptions(std::span<const std::string_view> args);

std::string UsageText();

// The content folder of the source tree the server was built from.
std::filesystem::path DefaultContentDir();

}  // namespace server
