// Reading and writing the renderer's cache files.
#include "engine/render/cache_file.h"

#include <fstream>

namespace engine {

// Cache files are read whole into memory, or written under a ".tmp" name and renamed once the
// writing succeeded. WriteCacheFile takes all bytes at once; CacheFileWriter hashes pieces as they
// are appended and ends the file with the digest. Reading does not check or strip that digest, so
// the caller receives it as the last 8 bytes.
bool ReadCacheFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
    // Opening at the end lets tellg() give the size, which is why seekg(0) must come before the
    // read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A short read sets the fail state and gives false, with bytes already resized.
    return static_cast<bool>(in);
}

namespace {

std::filesystem::path TempFor(const std::filesystem::path& file) {
    std::error_code error;
    // The error is not reported here; a folder that could not be made shows up when the temporary
    // file fails to open.
    std::filesystem::create_directories(file.parent_path(), error);
    return file.string() + ".tmp";
}

}  // namespace

bool WriteCacheFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temp = TempFor(file);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    // The block above has closed the stream, so the rename acts on a closed file.
    std::error_code error;
    std::filesystem::rename(temp, file, error);
    return !error;
}

CacheFileWriter::CacheFileWriter(std::filesystem::path file)
    : file_(std::move(file)), temp_(TempFor(file_)), out_(temp_, std::ios::binary | std::ios::trunc) {}

void CacheFileWriter::Append(const void* data, size_t size) {
    hash_.Bytes(data, size);
    out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool CacheFileWriter::Commit() {
    // Taken before it is written, so the digest does not cover its own 8 bytes.
    const uint64_t digest = hash_.Digest();
    out_.write(reinterpret_cast<const char*>(&digest), sizeof(digest));
    // Closing flushes the buffer, so the test below also catches a failure in the last write.
    out_.close();
    if (!out_) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temp_, file_, error);
    return !error;
}

}  // namespace engine
