// Starting the desktop's URL handler safely, and recording addresses when there is no desktop.
#include "engine/system/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <string>

#include "platform/services.h"

extern char** environ;

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;  // no spaces or control characters: one argument, one address
        }
    }
    return StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://") ||
           StartsWithNoCase(url, "market://") || StartsWithNoCase(url, "itms-apps://");
}

bool SystemUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        platform::LogError("URL opener: refused address '" + std::string(url) + "'");
        return false;
    }
    // An argument vector and no shell, so the address cannot become a command.
    std::string program = "xdg-open";
    std::string argument(url);
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        platform::LogError("URL opener: cannot start xdg-open for " + argument);
        return false;
    }
    // xdg-open hands the address over and exits at once; reap it so no zombie stays behind.
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        platform::LogWarning("URL opener: xdg-open could not open " + argument);
        return false;
    }
    return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        platform::LogError("URL opener: refused address '" + std::string(url) + "'");
        return false;
    }
    opened_.emplace_back(url);
    platform::LogInfo("URL opener: " + std::string(url));
    return true;
}

}  // namespace engine
