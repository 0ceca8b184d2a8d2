// The program binary file: checked as a whole (driver, format, checksum) before any binary reaches the
// driver, written beside and renamed.
#include "engine/render/program_cache.h"

#include <cstring>

#include "engine/render/byte_hash.h"
#include "engine/render/cache_file.h"

namespace engine {

namespace {

// Keeps linked shader programs on disk so later runs can skip compiling them. Open reads the file
// into entries_ when the driver supports program binaries; Load then hands a stored binary to the
// driver, and on false the caller has to compile. For a compiled program, PrepareForLink comes
// before linking and Store after it, which rewrites the file. The layout is magic, version, driver
// text, entry count, entries and a closing checksum, and Read and Write must agree on it field by
// field.
constexpr char kMagic[4] = {'S', 'H', 'P', 'B'};
constexpr uint32_t kFormatVersion = 1;

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(Gl().GetString(name));
    return text != nullptr ? std::string(text) : std::string();
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const size_t at = out.size();
    out.resize(at + size);
    if (size > 0) {
        std::memcpy(out.data() + at, data, size);
    }
}

// Copies the value's raw bytes, so T must be trivially copyable and numbers are stored in the
// machine's own byte order.
template <class T>
void Put(std::vector<uint8_t>& out, const T& value) {
    PutBytes(out, &value, sizeof(T));
}

}  // namespace

void ProgramCache::Open(std::filesystem::path file, LogOnce& log) {
    file_ = std::move(file);
    // Only the address is kept, so the log must outlive the cache.
    log_ = &log;
    GlApi& gl = Gl();
    GLint formats = 0;
    if (gl.GetProgramBinary != nullptr && gl.ProgramBinary != nullptr) {
        gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // Draining the errors keeps a failed query from being blamed on a later call; formats then
        // stays 0 and the cache is off.
        while (gl.GetError() != GL_NO_ERROR) {
            // A GL 3.3 context without program binaries does not know the query.
        }
    }
    available_ = formats > 0 && !file_.empty();
    if (!available_) {
        return;
    }
    // Binaries fit only the driver that made them, so these three strings together identify it.
    driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION);
    // Read may fail after filling in some entries; clearing them means a file is taken whole or
    // not at all.
    if (!Read()) {
        entries_.clear();
    }
}

bool ProgramCache::Read() {
    std::vector<uint8_t> data;
    if (!std::filesystem::exists(file_)) {
        return false;
    }
    ReadCacheFile(file_, data);
    const auto damaged = [this] {
        log_->Warning("Renderer: the program cache " + file_.string() +
                      " is damaged; the shaders are compiled");
        return false;
    };
    // The smallest size that holds magic, version and checksum, 4 + 4 + 8 = 16 bytes; it keeps the
    // subtraction below from wrapping around.
    if (data.size() < 4 + sizeof(uint32_t) + sizeof(uint64_t)) {
        return damaged();
    }
    uint64_t stored = 0;
    std::memcpy(&stored, data.data() + data.size() - sizeof(stored), sizeof(stored));
    ByteHash hash;
    // The checksum covers everything before itself, just as Write computes it.
    hash.Bytes(data.data(), data.size() - sizeof(stored));
    if (hash.Digest() != stored || std::memcmp(data.data(), kMagic, 4) != 0) {
        return damaged();
    }
    size_t at = 4;
    const size_t end = data.size() - sizeof(stored);
    // Both readers check the bounds before copying and move `at` only on success, so a wrong
    // length ends in a refusal, not in a read past the data.
    const auto get = [&](auto& value) {
        if (at + sizeof(value) > end) {
            return false;
        }
        std::memcpy(&value, data.data() + at, sizeof(value));
        at += sizeof(value);
        return true;
    };
    const auto get_bytes = [&](size_t size, std::string& out) {
        if (at + size > end) {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(data.data() + at), size);
        at += size;
        return true;
    };
    uint32_t version = 0;
    uint32_t driver_size = 0;
    std::string driver;
    if (!get(version) || version != kFormatVersion || !get(driver_size) || !get_bytes(driver_size, driver)) {
        return damaged();
    }
    // Not damage, so there is no warning; the old file stays until the next Store overwrites it.
    if (driver != driver_) {
        return false;  // another driver's binaries: compiled again and replaced
    }
    uint32_t count = 0;
    if (!get(count)) {
        return damaged();
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t name_size = 0;
        std::string name;
        Entry entry;
        uint32_t binary_size = 0;
        std::string binary;
        // The order of these reads mirrors Write; the short-circuit keeps a size from being used
        // before it has been read.
        if (!get(name_size) || !get_bytes(name_size, name) || !get(entry.source_hash) || !get(entry.format) ||
            !get(binary_size) || !get_bytes(binary_size, binary)) {
            return damaged();
        }
        entry.binary.assign(binary.begin(), binary.end());
        entries_[name] = std::move(entry);
    }
    // Bytes left over after the last entry also count as damage.
    return at == end ? true : damaged();
}

void ProgramCache::Write() const {
    std::vector<uint8_t> out;
    PutBytes(out, kMagic, 4);
    Put(out, kFormatVersion);
    Put(out, static_cast<uint32_t>(driver_.size()));
    PutBytes(out, driver_.data(), driver_.size());
    Put(out, static_cast<uint32_t>(entries_.size()));
    for (const auto& [name, entry] : entries_) {
        Put(out, static_cast<uint32_t>(name.size()));
        PutBytes(out, name.data(), name.size());
        Put(out, entry.source_hash);
        Put(out, entry.format);
        Put(out, static_cast<uint32_t>(entry.binary.size()));
        PutBytes(out, entry.binary.data(), entry.binary.size());
    }
    ByteHash hash;
    hash.Bytes(out.data(), out.size());
    // Goes in last and must stay 8 bytes wide, because Read takes the final 8 bytes as the
    // checksum.
    Put(out, hash.Digest());
    if (!WriteCacheFile(file_, out)) {
        log_->Warning("Renderer: cannot write the program cache " + file_.string());
    }
}

// Has to run before the program is linked, since the hint takes effect at the next link.
void ProgramCache::PrepareForLink(GLuint program) const {
    if (available_ && Gl().ProgramParameteri != nullptr) {
        Gl().ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
}

// A changed source hash counts as a miss; the outdated entry stays until Store replaces it under
// the same name.
bool ProgramCache::Load(const std::string& name, uint64_t source_hash, GLuint program) {
    auto it = entries_.find(name);
    if (!available_ || it == entries_.end() || it->second.source_hash != source_hash) {
        return false;
    }
    GlApi& gl = Gl();
    const Entry& entry = it->second;
    gl.ProgramBinary(program, entry.format, entry.binary.data(), static_cast<GLsizei>(entry.binary.size()));
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    while (gl.GetError() != GL_NO_ERROR) {
        ok = 0;  // an unknown format is an error, not a failed link
    }
    if (ok == 0) {
        // Removed from memory only; the file loses the entry at the next Write.
        entries_.erase(it);  // stale for this driver: compiled again and replaced
        return false;
    }
    return true;
}

void ProgramCache::Store(const std::string& name, uint64_t source_hash, GLuint program) {
    if (!available_) {
        return;
    }
    GlApi& gl = Gl();
    GLint length = 0;
    gl.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A length of zero means the driver offers no binary for this program, so nothing is stored.
    if (length <= 0) {
        return;
    }
    Entry entry;
    entry.source_hash = source_hash;
    entry.binary.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    gl.GetProgramBinary(program, length, &written, &entry.format, entry.binary.data());
    if (gl.GetError() != GL_NO_ERROR || written <= 0) {
        return;
    }
    // The driver may write fewer bytes than it announced; only those written belong to the binary.
    entry.binary.resize(static_cast<size_t>(written));
    entries_[name] = std::move(entry);
    // Every Store writes the whole file again, so programs stored earlier are kept even if the run
    // ends abruptly later.
    Write();
}

}  // namespace engine
