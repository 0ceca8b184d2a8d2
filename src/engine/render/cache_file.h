// Whole files of the renderer's cache folder: read at once, and written beside the real name and renamed, so
// a crash never leaves half a file under it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// False when the file cannot be read (missing or unreadable).
bool ReadCacheFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes);
// Makes the folder when needed; false when the file could not be written whole.
bool WriteCacheFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace engine
