// Reads the companion server's command line into ServerOptions, refusing unknown flags and bad values.
#include "server/server_options.h"

#include "server/time_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace server {
namespace {

// Turns the argument list into a ServerOptions in one pass from left to right, then checks the
// rules that span several flags. ParseServerOptions splits each argument into flag and value, and
// the port, offset and time values go through parsers that return nothing on bad text. The first
// problem ends the parse with an error text and no options, so a half-filled ServerOptions never
// reaches the caller. A repeated flag overwrites its earlier value.
std::optional<int> ParsePort(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr test refuses trailing text such as "80a"; a number too large for int is reported
    // through ec.
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
    // from_chars refuses a leading '+', which people write for "ahead".
    if (!text.empty() && text.front() == '+') {
        // A lone "+" becomes empty here and is refused below.
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan". NaN needs the isfinite test, because comparing it with
    // the limit is false and would let it through.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) ||
        std::fabs(value) > kMaxClockOffsetSeconds) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ParsedOptions ParseServerOptions(std::span<const std::string_view> args) {
    ParsedOptions result;
    ServerOptions options;
    options.content_dir = DefaultContentDir();
    bool tls_port_given = false;

    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view flag = args[i];
        // Help ends the parse at once, so mistakes after it are not reported, while a mistake
        // before it has already returned an error.
        if (flag == "--help" || flag == "-h") {
            result.show_help = true;
            return result;
        }
        std::optional<std::string_view> inline_value;
        // Only the first '=' splits, so "--content=/a=b" yields the value "/a=b". "--host=" yields
        // an empty value, which is different from having none and does not consume the next
        // argument.
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
            inline_value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Tested before a value is fetched, so an unknown flag at the end is called unknown rather
        // than lacking a value. A name added here also needs its own branch below, since the final
        // else stores whatever is left as the key file.
        const bool known = flag == "--port" || flag == "--host" || flag == "--content" ||
                           flag == "--clock-offset" || flag == "--fixed-time" || flag == "--tls-cert" ||
                           flag == "--tls-key" || flag == "--tls-port";
        if (!known) {
            result.error = "unknown flag '" + std::string(flag) + "'";
            return result;
        }
        std::string_view value;
        if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, which lets "--clock-offset
            // -3600.5" work; the increment keeps the loop from reading it again as a flag.
            value = args[++i];
        } else {
            result.error = std::string(flag) + " needs a value";
            return result;
        }
        const auto bad_value = [&](std::string_view why) {
            result.error =
                "bad value '" + std::string(value) + "' for " + std::string(flag) + ": " + std::string(why);
        };

        if (flag == "--port" || flag == "--tls-port") {
            const auto port = ParsePort(value);
            if (!port) {
                bad_value("expected a port number from 0 to 65535");
                return result;
            }
            (flag == "--port" ? options.port : options.tls_port) = *port;
            // Port 0 is a valid choice, so the stored number cannot show whether the flag was
            // given.
            tls_port_given = tls_port_given || flag == "--tls-port";
        } else if (flag == "--clock-offset") {
            const auto seconds = ParseSeconds(value);
            if (!seconds) {
                bad_value("expected seconds, such as 86400 or -3600.5, within a century");
                return result;
            }
            options.clock_offset_seconds = *seconds;
        } else if (flag == "--fixed-time") {
            const auto when = ParseUtcTime(value);
            if (!when) {
                bad_value("expected a UTC time such as 2026-12-23T01:38:30Z, in the years " +
                          std::to_string(kFirstYear) + " to " + std::to_string(kLastYear));
                return result;
            }
            options.fixed_time = *when;
        } else if (value.empty()) {
            // An empty certificate or key path must stop here, because the pair check after the
            // loop reads an empty path as a flag that was not given.
            bad_value("must not be empty");
            return result;
        } else if (flag == "--host") {
            options.host = std::string(value);
        } else if (flag == "--content") {
            options.content_dir = std::filesystem::path(value);
        } else if (flag == "--tls-cert") {
            options.tls_cert_file = std::filesystem::path(value);
        } else {
            options.tls_key_file = std::filesystem::path(value);
        }
    }

    // True when exactly one of the two is set. Checking after the loop lets the TLS flags come in
    // any order.
    if (options.tls_cert_file.empty() != options.tls_key_file.empty()) {
        result.error = "--tls-cert and --tls-key go together";
        return result;
    }
    if (tls_port_given && !options.TlsEnabled()) {
        result.error = "--tls-port needs --tls-cert and --tls-key";
        return result;
    }
    // Options are filled in only here, so a caller that finds them set knows every check passed.
    result.options = std::move(options);
    return result;
}

std::string UsageText() {
    return "usage: starhold-server [--host ADDR] [--port N] [--content DIR] [--clock-offset SECONDS]\n"
           "                       [--fixed-time ISO] [--tls-cert FILE --tls-key FILE [--tls-port N]]\n"
           "\n"
           "Answers GET / with the current UTC time (2026-12-23T01:38:30.1234567Z) and serves the plain\n"
           "files of the content folder.\n"
           "\n"
           "  --host ADDR             address to listen on (default 127.0.0.1)\n"
           "  --port N                HTTP port, 0 picks a free one (default " +
           std::to_string(kDefaultPort) +
           ")\n"
           "  --content DIR           content folder (default " +
           DefaultContentDir().string() +
           ")\n"
           "  --clock-offset SECONDS  shift the reported time, may be negative or fractional (default 0)\n"
           "  --fixed-time ISO        report this UTC time (2026-12-23T01:38:30Z) at the first request and\n"
           "                          let it run on in real time from there (default: the machine's clock)\n"
           "  --tls-cert FILE         PEM certificate; with --tls-key also serves HTTPS\n"
           "  --tls-key FILE          PEM private key of the certificate\n"
           "  --tls-port N            HTTPS port, 0 picks a free one (default 0)\n"
           "\n"
           "Prints 'listening on HOST:PORT' (and 'listening on https://HOST:PORT') once it accepts\n"
           "connections; stops cleanly on SIGTERM or SIGINT. Exit codes: 0 stopped, 1 cannot listen,\n"
           "2 bad command line.\n";
}

std::filesystem::path DefaultContentDir() {
    // The macro fixes this folder at compile time; --content replaces it for a single run.
    return std::filesystem::path(STARHOLD_DEFAULT_CONTENT_DIR);
}

}  // namespace server
