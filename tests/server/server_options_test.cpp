// The companion server's command line: accepted forms, refused flags and values.
#include "server/server_options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <vector>

namespace server {
namespace {

// Passes argument lists straight to ParseServerOptions and checks the result, with no server
// started. An accepted line fills options, a help request leaves options empty and sets show_help,
// and a refusal leaves options empty with a message in error. The tests assert that options is set
// before they look inside it, and print error when it is not. They share no state, so their order
// does not matter.
ParsedOptions Parse(std::vector<std::string_view> args) {
    return ParseServerOptions(args);
}

TEST(ServerOptions, DefaultsServeTheSourceTreeContentOnLoopback) {
    const auto parsed = Parse({});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->host, "127.0.0.1");
    EXPECT_EQ(parsed.options->port, kDefaultPort);
    EXPECT_EQ(parsed.options->content_dir, DefaultContentDir());
    EXPECT_EQ(parsed.options->clock_offset_seconds, 0.0);
    EXPECT_FALSE(parsed.options->fixed_time);
    EXPECT_FALSE(parsed.options->TlsEnabled());
}

// The two spellings alternate within one argument list, so a parser that took one argument too
// many or too few for a value would misread the flags after it. Port 0 is a legal value, and the
// clock offset may be negative and fractional.
TEST(ServerOptions, ReadsEveryFlagInBothForms) {
    const auto parsed =
        Parse({"--port=0", "--host", "0.0.0.0", "--content", "/srv/content", "--clock-offset=-3600.5",
               "--tls-cert", "cert.pem", "--tls-key=key.pem", "--tls-port", "8443"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const auto& o = *parsed.options;
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.host, "0.0.0.0");
    EXPECT_EQ(o.content_dir, "/srv/content");
    EXPECT_DOUBLE_EQ(o.clock_offset_seconds, -3600.5);
    EXPECT_TRUE(o.TlsEnabled());
    EXPECT_EQ(o.tls_cert_file, "cert.pem");
    EXPECT_EQ(o.tls_key_file, "key.pem");
    EXPECT_EQ(o.tls_port, 8443);

    // An explicit plus sign is accepted too: 86400 seconds is one day ahead.
    const auto ahead = Parse({"--clock-offset", "+86400"});
    ASSERT_TRUE(ahead.options) << ahead.error;
    EXPECT_DOUBLE_EQ(ahead.options->clock_offset_seconds, 86400.0);
}

TEST(ServerOptions, ReadsAFixedTimeInUtc) {
    using namespace std::chrono;
    using Ticks = duration<long long, std::ratio<1, 10'000'000>>;
    struct Case {
        const char* text;
        system_clock::time_point when;
    };
    // Ticks are 100 ns, so the seven digits .1234567 are 1234567 ticks. The last row sits at the
    // lower end of the range: the second before it is in the refused list below.
    const Case cases[] = {
        {"2026-12-23T01:38:30Z", sys_days{2026y / 12 / 23} + 1h + 38min + 30s},
        {"2026-12-23T01:38:30.5Z", sys_days{2026y / 12 / 23} + 1h + 38min + 30s + 500ms},
        {"2024-02-29T23:59:59.1234567Z", sys_days{2024y / 2 / 29} + 23h + 59min + 59s + Ticks{1234567}},
        {"1970-01-01T00:00:00Z", sys_days{1970y / 1 / 1}},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse({"--fixed-time", c.text, "--clock-offset", "60"});
        ASSERT_TRUE(parsed.options) << c.text << ": " << parsed.error;
        ASSERT_TRUE(parsed.options->fixed_time) << c.text;
        EXPECT_EQ(*parsed.options->fixed_time, c.when) << c.text;
        // The offset still applies on top; the two are kept apart.
        EXPECT_DOUBLE_EQ(parsed.options->clock_offset_seconds, 60.0);
    }
}

TEST(ServerOptions, HelpAsksForTheUsage) {
    for (const auto* flag : {"--help", "-h"}) {
        // A valid flag comes first, yet options stays empty, so a caller has to look at show_help
        // before it takes empty options for an error.
        const auto parsed = Parse({"--port", "1", flag});
        EXPECT_TRUE(parsed.show_help) << flag;
        EXPECT_FALSE(parsed.options) << flag;
    }
}

TEST(ServerOptions, RefusesUnknownFlagsAndBadValues) {
    // Boundary rows: 65536 is one more than a 16-bit port can hold, and "80x" must not be read as
    // 80. "nan" and "inf" are spellings that standard floating-point parsing accepts, so they need
    // a refusal of their own, while 1e12 is finite but too large. A certificate, a key or a TLS
    // port alone is refused as well.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"serve"},
        {"--port"},
        {"--port", "abc"},
        {"--port", "80x"},
        {"--port", "-1"},
        {"--port", "65536"},
        {"--port", ""},
        {"--clock-offset", "soon"},
        {"--clock-offset", "nan"},
        {"--clock-offset", "inf"},
        {"--clock-offset", "1e12"},
        {"--clock-offset="},
        {"--fixed-time"},
        {"--fixed-time", "tomorrow"},
        {"--fixed-time", "2026-12-23T01:38:30"},        // no zone: local or UTC?
        {"--fixed-time", "2026-12-23T01:38:30+01:00"},  // only UTC
        {"--fixed-time", "2026-12-23 01:38:30Z"},
        {"--fixed-time", "2026-02-30T01:38:30Z"},  // no such day
        {"--fixed-time", "2026-12-23T24:00:00Z"},
        {"--fixed-time", "2026-12-23T01:60:00Z"},
        {"--fixed-time", "2026-12-23T01:38:30.Z"},
        {"--fixed-time", "2026-12-23T01:38:30.12345678Z"},  // finer than the reply's 100 ns
        {"--fixed-time", "1969-12-31T23:59:59Z"},
        {"--fixed-time", "2101-01-01T00:00:00Z"},
        {"--fixed-time", "2026-12-23T01:38:30Zjunk"},
        {"--fixed-time="},
        {"--host", ""},
        {"--content="},
        {"--tls-cert", "cert.pem"},
        {"--tls-key", "key.pem"},
        {"--tls-port", "8443"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (auto arg : args) {
            joined += std::string(arg) + " ";
        }
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed.options) << joined;
        EXPECT_FALSE(parsed.error.empty()) << joined;
    }
}

}  // namespace
}  // namespace server
