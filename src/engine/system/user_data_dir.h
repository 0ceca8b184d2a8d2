// Where the game keeps its files: the user's data folder of the freedesktop base-directory rules.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/<app>, or ~/.local/share/<app>; empty when neither variable is usable.
std::filesystem::path UserDataDir(std::string_view app_name);

}  // namespace engine
