// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string data_dir;  // empty: the user's data folder
    std::string services_url = "http://127.0.0.1:8080/";
    std::string secure_url;     // empty: the services URL with the secure scheme
    std::string ca_file;        // PEM certificates trusted for HTTPS instead of the system's
    std::string script_path;    // empty: no scenario
    std::string assets_dir;     // empty: the folder built in
    int64_t frames = 0;         // 0: no frame limit
    uint32_t seed = 0;          // 0: the engine's default seed
    int window_width_pt = 540;  // size of the window in screen points (portrait)
    int window_height_pt = 960;
    bool verbose = false;  // echo the log to stderr
    bool help = false;
};

// Parses argv; on a bad flag or value returns nothing and sets `error`.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
const char* AppUsage();

// "WxH" in points, both sides from 64 to 16384 (--window-size and the scenario's window resize).
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace app
