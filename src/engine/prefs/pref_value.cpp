// Text form of preference values.
#include "engine/prefs/pref_value.h"

#include <array>
#include <charconv>

namespace engine {

std::string DescribePrefValue(const PrefValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    std::array<char, 32> buffer{};
    std::to_chars_result result{};
    if (const auto* number = std::get_if<int>(&value)) {
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *number);
    } else {
        // Without a format argument to_chars writes the shortest text that reads back to the same float.
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<float>(value));
    }
    return std::string(buffer.data(), result.ptr);
}

}  // namespace engine
