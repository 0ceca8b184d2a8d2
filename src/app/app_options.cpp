// Parsing of the game executable's flags.
#include "app/app_options.h"

#include <charconv>

namespace app {

namespace {

// Flags are read left to right in one pass, and the first bad one ends parsing with a message and
// no options. ParseNumber is the strict base of the numeric flags: the whole text must be a number
// that fits the type, so "12x", " 12", "+12" and an empty text all fail. ParseWindowSize builds on
// it and adds the range check. Because options start from their defaults and are overwritten in
// place, a repeated flag keeps its last value.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Addresses name a server root: "http://host:port/".
std::string WithTrailingSlash(std::string url) {
    if (!url.empty() && url.back() != '/') {
        url += '/';
    }
    return url;
}

}  // namespace

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not wholly a number. The outputs may already be written when this returns false, so callers must
// not use them then.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), width) ||
        !ParseNumber(text.substr(x + 1), height)) {
        return false;
    }
    constexpr int kMinSide = 64;
    constexpr int kMaxSide = 16384;
    return width >= kMinSide && height >= kMinSide && width <= kMaxSide && height <= kMaxSide;
}

const char* AppUsage() {
    return "usage: starhold [--headless] [--data-dir DIR] [--services-url URL] [--secure-url URL]\n"
           "                [--ca-file FILE] [--script FILE] [--frames N] [--seed N] [--assets DIR]\n"
           "                [--window-size WxH] [--verbose]\n";
}

// Each element is taken as a flag or a flag's value, so the program name must be left out of args.
// The error should be empty on entry, because the numeric flags keep a message that is already
// there.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            // Moves the loop's index past the value so it is not read as a flag next. The value is
            // taken whatever it looks like: "--data-dir --headless" names a folder "--headless".
            out = args[++i];
            return true;
        };
        std::string text;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--verbose") {
            options.verbose = true;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad flag later in the line still fails.
            options.help = true;
        } else if (flag == "--data-dir") {
            if (!value(options.data_dir)) {
                return std::nullopt;
            }
        } else if (flag == "--assets") {
            if (!value(options.assets_dir)) {
                return std::nullopt;
            }
        } else if (flag == "--ca-file") {
            if (!value(options.ca_file)) {
                return std::nullopt;
            }
            if (options.ca_file.empty()) {
                error = "--ca-file needs a file name";  // an empty name would quietly mean the system's trust
                return std::nullopt;
            }
        } else if (flag == "--script") {
            if (!value(options.script_path)) {
                return std::nullopt;
            }
        } else if (flag == "--services-url" || flag == "--secure-url") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (!IsHttpUrl(text)) {
                error = flag + " must be an http:// or https:// address: " + text;
                return std::nullopt;
            }
            (flag == "--services-url" ? options.services_url : options.secure_url) = WithTrailingSlash(text);
        } else if (flag == "--frames") {
            if (!value(text) || !ParseNumber(text, options.frames) || options.frames < 0) {
                // A missing value has already set its own message, which is kept; this text is for
                // a value that was present but bad, such as "-1".
                error = error.empty() ? "--frames needs a whole number of frames: " + text : error;
                return std::nullopt;
            }
        } else if (flag == "--window-size") {
            if (!value(text) || !ParseWindowSize(text, options.window_width_pt, options.window_height_pt)) {
                error = error.empty() ? "--window-size needs WIDTHxHEIGHT in points (64 to 16384): " + text
                                      : error;
                return std::nullopt;
            }
        } else if (flag == "--seed") {
            // The seed is an unsigned 32-bit number, so "-1" and "4294967296" are both refused
            // rather than wrapped.
            if (!value(text) || !ParseNumber(text, options.seed)) {
                error = error.empty() ? "--seed needs a whole number: " + text : error;
                return std::nullopt;
            }
        } else {
            error = "unknown flag: " + flag;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace app
