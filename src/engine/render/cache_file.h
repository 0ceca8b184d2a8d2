// Files of the renderer's cache folder: read at once, and written beside the real name and renamed, so a
// crash never leaves half a file under it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/byte_hash.h"

namespace engine {

// False when the file cannot be read (missing or unreadable).
bool ReadCacheFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes);
// Makes the folder when needed; false when the file could not be written whole.
bool WriteCacheFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// A cache file written piece by piece (large files need not be whole in memory first), with the hash of all
// its bytes so far.
class CacheFileWriter {
  public:
    explicit CacheFileWriter(std::filesystem::path file);
    void Append(const void* data, size_t size);
    uint64_t Digest() const { return hash_.Digest(); }
    // Writes the digest of everything appended as the file's last 8 bytes, then puts the file under its name.
    bool Commit();

  private:
    std::filesystem::path file_;
    std::filesystem::path temp_;
    std::ofstream out_;
    ByteHash hash_;
};

}  // namespace engine
