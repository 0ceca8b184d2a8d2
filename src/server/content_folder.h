// The folder of content files the server hands out, and which request paths may name one of them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Content files are a few kilobytes; anything bigger is refused rather than read into memory.
inline constexpr size_t kMaxContentFileBytes = size_t{4} * 1024 * 1024;

class ContentFolder {
  public:
    // Fails, with the reason in `error`, when `dir` is not an existing folder.
    static std::optional<ContentFolder> Open(const std::filesystem::path& dir, std::string* error);

    // The file that a decoded request path names: only "/<plain file name>" of a regular file whose real
    // location (after following links) is directly inside the folder. Anything else names nothing.
    std::optional<std::filesystem::path> Resolve(std::string_view request_path) const;

    const std::filesystem::path& Dir() const { return dir_; }

  private:
    explicit ContentFolder(std::filesystem::path canonical_dir) : dir_(std::move(canonical_dir)) {}

    std::filesystem::path dir_;  // canonical, so a resolved file's parent compares equal to it
};

// A single path component a player's client may ask for: no separators, NUL, control bytes or leading dot.
bool IsPlainFileName(std::string_view name);

// "application/json; charset=utf-8" for .json, "text/plain; charset=utf-8" for .txt, else octet-stream.
std::string_view ContentTypeFor(std::string_view file_name);

// The whole file, or none when it cannot be read or is larger than `max_bytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t max_bytes);

}  // namespace server
