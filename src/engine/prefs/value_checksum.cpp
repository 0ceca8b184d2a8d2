// CRC-32 (the polynomial of zlib and PNG) over a key and its typed value.
#include "engine/prefs/value_checksum.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A key and its typed value are fed as one byte stream through a table-driven CRC-32, starting
// from all ones and inverted at the end. The table is built at compile time, one entry per byte
// value. Numbers enter as eight bytes and strings with their length first. The order of these
// steps is part of the stored format: changing it makes every checksum already on disk mismatch.
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            // The lowest bit leaves first. For n = 128 seven plain shifts give 1, and the eighth
            // yields 0xEDB88320.
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

std::uint32_t Update(std::uint32_t crc, std::string_view bytes) {
    for (const char byte : bytes) {
        crc = kTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFFU] ^ (crc >> 8);
    }
    return crc;
}

std::uint32_t UpdateNumber(std::uint32_t crc, std::uint64_t number) {
    std::array<char, 8> bytes{};
    for (char& byte : bytes) {
        // Shifting takes the low byte first on any host: 258 becomes 02 01 and six zero bytes.
        byte = static_cast<char>(number & 0xFFU);
        number >>= 8;
    }
    return Update(crc, std::string_view(bytes.data(), bytes.size()));
}

}  // namespace

std::int64_t ValueChecksum(std::string_view key, const PrefValue& value) {
    std::uint32_t crc = 0xFFFFFFFFU;
    // The key's length first, so that no key and value pair reads as another.
    crc = UpdateNumber(crc, key.size());
    crc = Update(crc, key);
    crc = UpdateNumber(crc, static_cast<std::uint64_t>(TypeOf(value)));
    if (const int* number = std::get_if<int>(&value)) {
        // Widening through int64 keeps the sign, so -1 is hashed as eight FF bytes.
        crc = UpdateNumber(crc, static_cast<std::uint64_t>(static_cast<std::int64_t>(*number)));
    } else if (const float* real = std::get_if<float>(&value)) {
        // NaN has many bit patterns, but one read back from NULL is always quiet_NaN. Without this
        // step a NaN with other bits would fail its check.
        const float canonical = std::isnan(*real) ? std::numeric_limits<float>::quiet_NaN() : *real;
        crc = UpdateNumber(crc, std::bit_cast<std::uint32_t>(canonical));
    } else {
        const std::string& text = std::get<std::string>(value);
        crc = UpdateNumber(crc, text.size());
        crc = Update(crc, text);
    }
    // Widening an unsigned 32-bit number keeps the result between 0 and 4294967295.
    return static_cast<std::int64_t>(crc ^ 0xFFFFFFFFU);
}

}  // namespace engine
