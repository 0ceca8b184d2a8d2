// The user's data folder from the environment.
#include "engine/system/user_data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

// Services and minimal containers often start programs without HOME; the user database still knows it.
std::string HomeFromUserDatabase() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::filesystem::path UserDataDir(std::string_view app_name) {
    // Relative values are ignored, as the base-directory rules ask.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/') {
        return std::filesystem::path(data_home) / app_name;
    }
    const char* home_variable = std::getenv("HOME");
    const std::string home = home_variable != nullptr ? std::string(home_variable) : HomeFromUserDatabase();
    if (!home.empty() && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / app_name;
    }
    return {};
}

}  // namespace engine
