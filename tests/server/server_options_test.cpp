// The companion server's command line: accepted forms, refused flags and values.
#include "server/server_options.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace server {
namespace {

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
    EXPECT_FALSE(parsed.options->TlsEnabled());
}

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

    const auto ahead = Parse({"--clock-offset", "+86400"});
    ASSERT_TRUE(ahead.options) << ahead.error;
    EXPECT_DOUBLE_EQ(ahead.options->clock_offset_seconds, 86400.0);
}

TEST(ServerOptions, HelpAsksForTheUsage) {
    for (const auto* flag : {"--help", "-h"}) {
        const auto parsed = Parse({"--port", "1", flag});
        EXPECT_TRUE(parsed.show_help) << flag;
        EXPECT_FALSE(parsed.options) << flag;
    }
}

TEST(ServerOptions, RefusesUnknownFlagsAndBadValues) {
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
