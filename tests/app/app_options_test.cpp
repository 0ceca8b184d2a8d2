// The game executable's flags: good combinations and the refusals with their messages.
#include "app/app_options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Runs ParseAppOptions on one command line that sets many flags at once and on a table of refused
// ones. A good line yields an optional holding the options; a refused one yields an empty optional
// and leaves its message in the caller's error string. Both outcomes are checked, the messages
// word for word.
TEST(AppOptions, ReadsEveryFlag) {
    std::string error;
    const auto options =
        ParseAppOptions({"--headless", "--data-dir", "/tmp/d", "--services-url", "http://127.0.0.1:9",
                         "--secure-url", "https://127.0.0.1:10/", "--ca-file", "ca.pem", "--script", "s.txt",
                         "--frames", "600", "--seed", "7", "--verbose", "--window-size", "1080x1920"},
                        error);
    // Stops the test on a refusal, since the lines below dereference the optional, and prints the
    // parser's own message.
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->data_dir, "/tmp/d");
    EXPECT_EQ(options->services_url, "http://127.0.0.1:9/");  // an address names the server root
    // This address was given with its slash and comes back unchanged, so the slash is added just
    // where it is missing.
    EXPECT_EQ(options->secure_url, "https://127.0.0.1:10/");
    EXPECT_EQ(options->ca_file, "ca.pem");
    EXPECT_EQ(options->script_path, "s.txt");
    EXPECT_EQ(options->frames, 600);
    EXPECT_EQ(options->seed, 7U);
    EXPECT_TRUE(options->verbose);
    EXPECT_EQ(options->window_width_pt, 1080);
    EXPECT_EQ(options->window_height_pt, 1920);
}

TEST(AppOptions, RefusesBadInput) {
    // Where a value is refused for its content, the message ends with that value as typed.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames: -3"},
        {{"--frames", "12x"}, "--frames needs a whole number of frames: 12x"},
        {{"--seed", "big"}, "--seed needs a whole number: big"},
        {{"--services-url", "ftp://x/"}, "--services-url must be an http:// or https:// address: ftp://x/"},
        {{"--fly"}, "unknown flag: --fly"},
        {{"--ca-file", ""}, "--ca-file needs a file name"},
        {{"--window-size", "1080"}, "--window-size needs WIDTHxHEIGHT in points (64 to 16384): 1080"},
        {{"--window-size", "10x1920"}, "--window-size needs WIDTHxHEIGHT in points (64 to 16384): 10x1920"},
        {{"--window-size", "540x960x2"},
         "--window-size needs WIDTHxHEIGHT in points (64 to 16384): 540x960x2"},
    };
    for (const auto& [args, message] : cases) {
        // A fresh string for each case, so a message cannot carry over from the one before.
        std::string error;
        EXPECT_FALSE(ParseAppOptions(args, error).has_value()) << message;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace app
