// The checksum the store keeps beside each value, so that a value changed on the disk is found out.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/prefs/pref_value.h"

namespace engine {

// CRC-32 of the key, the type tag and the value's bytes (ints and floats in a fixed little-endian form,
// every NaN alike). CRC-32 finds every change of up to three bits and every burst of up to 32 bits in texts
// far longer than a profile. Stored as a non-negative SQLite integer.
std::int64_t ValueChecksum(std::string_view key, const PrefValue& value);

}  // namespace engine
