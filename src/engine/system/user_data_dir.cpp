// The user's data folder from the environment.
#include "engine/system/user_data_dir.h"

#include <cstdlib>

namespace engine {

std::filesystem::path UserDataDir(std::string_view app_name) {
    // Relative values are ignored, as the base-directory rules ask.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/') {
        return std::filesystem::path(data_home) / app_name;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / app_name;
    }
    return {};
}

}  // namespace engine
