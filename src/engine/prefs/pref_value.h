// A typed preference value (int, float or string) and its text form for tools and scripts.
#pragma once

#include <string>
#include <variant>

namespace engine {

// The index of each alternative is also its type tag in the SQLite store, so keep the order.
using PrefValue = std::variant<int, float, std::string>;

enum class PrefType { Int = 0, Float = 1, String = 2 };

inline PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index());
}

// Ints as decimal, floats in their shortest round-trip form, strings as they are.
std::string DescribePrefValue(const PrefValue& value);

}  // namespace engine
