// Amounts of resource as short texts: 9999, 12.35k, 250k, 1.5M, 100B (culture-neutral decimal point).
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "game/core/base_shared.h"
#include "game/services/localize.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// `value` with at most `decimals` decimals, halves away from zero, trailing zeros and point dropped. The
// value is rounded from its shortest decimal form, so 12.345F (stored as 12.3450002...) and 12.3449997F
// round the way they read.
std::string FormatDecimals(float value, int decimals) {
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return "0";
    }
    std::string digits(buffer.data(), result.ptr);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) {
        digits.erase(0, 1);
    }
    size_t point = digits.find('.');
    if (point == std::string::npos) {
        point = digits.size();
        digits += '.';
    }
    digits.append(static_cast<size_t>(decimals) + 1, '0');  // room for the rounding digit
    const size_t keep = point + 1 + static_cast<size_t>(decimals);
    const bool round_up = digits[keep] >= '5';
    digits.resize(keep);
    if (round_up) {
        // Carry from the last kept digit leftwards, skipping the point.
        size_t i = keep;
        bool carry = true;
        while (carry && i > 0) {
            --i;
            if (digits[i] == '.') {
                continue;
            }
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                carry = false;
            }
        }
        if (carry) {
            digits.insert(digits.begin(), '1');
        }
    }
    while (!digits.empty() && digits.back() == '0' && digits.find('.') != std::string::npos) {
        digits.pop_back();
    }
    if (!digits.empty() && digits.back() == '.') {
        digits.pop_back();
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? "-" + digits : digits;
}

}  // namespace

std::string BaseShared::FormatCurrency(int64_t num, bool full) {
    const auto x = static_cast<float>(num);
    const float a = std::fabs(x);
    const std::string billions = full ? " " + Localize("Billions") : "B";
    const std::string millions = full ? " " + Localize("Millions") : "M";
    if (a >= 1e11F) {
        return FormatDecimals(x / 1e9F, 1) + billions;
    }
    if (a >= 1e9F) {
        return FormatDecimals(x / 1e9F, 2) + billions;
    }
    if (a >= 1e8F) {
        return FormatDecimals(x / 1e6F, 1) + millions;
    }
    if (a >= 1e6F) {
        return FormatDecimals(x / 1e6F, 2) + millions;
    }
    if (a >= 1e5F) {
        return FormatDecimals(x / 1e3F, 1) + "k";
    }
    if (a >= 1e4F) {
        return FormatDecimals(x / 1e3F, 2) + "k";
    }
    return std::to_string(num);
}

}  // namespace starhold
