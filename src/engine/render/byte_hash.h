// A fast 64-bit hash of bytes and values: cache file checks and the fingerprint of a recorded frame. Bytes
// given in pieces hash as the same bytes given at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace engine {

// Input is cut into 8-byte words by position in the whole stream, and each word is mixed into a
// running 64-bit state. Bytes that do not fill a word wait in pending_ for the next call. Digest()
// finishes a copy of the state, so it can be taken midway and hashing can go on. Words are read in
// the host's byte order, so digests are comparable only between machines that share it.
class ByteHash {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        total_ += size;
        while (size > 0) {
            // Whole words are taken directly only when nothing is pending. Pieces of 3 and 13
            // bytes thus work like 16 at once: five bytes complete the first word, then eight go
            // in directly.
            if (pending_size_ == 0 && size >= 8) {
                uint64_t word = 0;
                std::memcpy(&word, p, 8);
                Mix(word);
                p += 8;
                size -= 8;
                continue;
            }
            pending_[pending_size_++] = *p++;
            --size;
            if (pending_size_ == 8) {
                uint64_t word = 0;
                std::memcpy(&word, pending_, 8);
                Mix(word);
                pending_size_ = 0;
            }
        }
    }
    template <class T>
    void Value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof(T));
    }
    void Text(std::string_view text) {
        // The length goes first, so "ab" then "c" differs from "a" then "bc".
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t Digest() const {
        ByteHash end = *this;
        uint64_t tail = 0;
        std::memcpy(&tail, pending_, pending_size_);
        // Unused tail bytes are zero, so the total tells real trailing zeros from none: one zero
        // byte mixes in 256, empty input 0.
        end.Mix(tail ^ (total_ << 8U));
        uint64_t h = end.state_;
        h ^= h >> 33U;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33U;
        return h;
    }

  private:
    void Mix(uint64_t word) {
        state_ ^= word * 0x9E3779B97F4A7C15ULL;
        // The rotation by 31 bits brings high bits down, where the multiplication can spread them
        // again.
        state_ = (state_ << 31U | state_ >> 33U) * 0xBF58476D1CE4E5B9ULL;
    }

    uint64_t state_ = 0x243F6A8885A308D3ULL;
    uint64_t total_ = 0;  // bytes hashed
    unsigned char pending_[8] = {};
    size_t pending_size_ = 0;
};

}  // namespace engine
