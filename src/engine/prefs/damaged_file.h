// Moving a damaged SQLite file, with its -wal and -shm companions, out of the way.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Renames `file` to `<file>.damaged-<n>` (the first n free for all three files) and its -wal and -shm
// files to the same name plus their suffix, so the copy still opens with its log. Returns the new path
// of the main file, or empty (with *error set) when it could not be renamed.
std::filesystem::path MoveDamagedDatabaseAside(const std::filesystem::path& file, std::string* error);

}  // namespace engine
