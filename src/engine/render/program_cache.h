// Linked program binaries from the driver (glGetProgramBinary) kept in one file between starts. The file
// names the driver that made it and carries a checksum; each binary carries the hash of its sources. A file
// from another driver, a damaged one, a binary of other sources, or one the driver refuses are all ignored:
// the program is then compiled as if there were no cache.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/log_once.h"

namespace engine {

class ProgramCache {
  public:
    // Reads `file` (empty: no cache) if the context offers program binaries.
    void Open(std::filesystem::path file, LogOnce& log);
    bool Available() const { return available_; }
    // Links `program` from the binary stored under `name` for `source_hash`; false (the program left as
    // it was) when there is none or the driver does not take it.
    bool Load(const std::string& name, uint64_t source_hash, GLuint program);
    // Keeps the linked program's binary under `name` and writes the file.
    void Store(const std::string& name, uint64_t source_hash, GLuint program);
    // Asks the driver to keep the binary retrievable (before linking).
    void PrepareForLink(GLuint program) const;

  private:
    struct Entry {
        uint64_t source_hash = 0;
        GLenum format = 0;
        std::vector<uint8_t> binary;
    };
    bool Read();
    void Write() const;

    std::filesystem::path file_;
    LogOnce* log_ = nullptr;
    bool available_ = false;
    std::string driver_;  // vendor, renderer and version of the context
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
