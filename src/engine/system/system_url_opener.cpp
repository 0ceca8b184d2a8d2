// Starting the desktop's URL handler safely.
#include "engine/system/system_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/system/openable_url.h"
#include "platform/services.h"

extern char** environ;

namespace engine {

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

}  // namespace engine
