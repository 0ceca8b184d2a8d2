// A fast 64-bit hash of bytes and values: cache file checks and the fingerprint of a recorded frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace engine {

class ByteHash {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, p, 8);
            Mix(word);
            p += 8;
            size -= 8;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<uint64_t>(size) << 56U));
    }
    template <class T>
    void Value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof(T));
    }
    void Text(std::string_view text) {
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t Digest() const {
        uint64_t h = state_;
        h ^= h >> 33U;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33U;
        return h;
    }

  private:
    void Mix(uint64_t word) {
        state_ ^= word * 0x9E3779B97F4A7C15ULL;
        state_ = (state_ << 31U | state_ >> 33U) * 0xBF58476D1CE4E5B9ULL;
    }

    uint64_t state_ = 0x243F6A8885A308D3ULL;
};

}  // namespace engine
