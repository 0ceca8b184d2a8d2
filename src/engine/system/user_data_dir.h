// Where the game keeps its files: the user's data folder of the freedesktop base-directory rules.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/<app>, or <home>/.local/share/<app> with home from $HOME or else the user database;
// empty when none of them gives an absolute folder.
std::filesystem::path UserDataDir(std::string_view app_name);

}  // namespace engine
