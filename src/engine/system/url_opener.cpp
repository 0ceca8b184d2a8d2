// Starting the desktop's URL handler safely, and recording addresses when there is no desktop.
#include "engine/system/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/services.h"

extern char** environ;

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> kSchemes = {"https://", "http://", "market://", "itms-apps://"};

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
    if (url.size() > kMaxUrlBytes) {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;  // no spaces or control characters: one argument, one address
        }
    }
    for (std::string_view scheme : kSchemes) {
        if (StartsWithNoCase(url, scheme)) {
            return url.size() > scheme.size();
        }
    }
    return false;
}

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
    CollectEnded();
}

void SystemUrlOpener::CollectEnded() {
    std::erase_if(children_, [](pid_t child) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        if (result == 0) {
            return false;  // still running
        }
        if (result == child && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            platform::LogWarning("URL opener: the handler exited with status " +
                                 std::to_string(WEXITSTATUS(status)));
        }
        return true;  // ended, or not ours any more (ECHILD)
    });
}

bool SystemUrlOpener::Open(std::string_view url) {
    CollectEnded();
    if (!IsOpenableUrl(url)) {
        platform::LogError("URL opener: refused address '" + std::string(url.substr(0, 200)) + "'");
        return false;
    }
    // An argument vector and no shell, so the address cannot become a command. posix_spawn is fork and
    // exec without running our code in the child, which is the safe way while other threads exist.
    std::string program = program_;
    std::string argument(url);
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        platform::LogError("URL opener: cannot start " + program_ + " for " + argument + ": " +
                           std::strerror(failed));
        return false;
    }
    children_.push_back(pid);
    platform::LogInfo("URL opener: " + argument);
    return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        platform::LogError("URL opener: refused address '" + std::string(url.substr(0, 200)) + "'");
        return false;
    }
    opened_.emplace_back(url);
    platform::LogInfo("URL opener: " + std::string(url));
    return true;
}

}  // namespace engine
