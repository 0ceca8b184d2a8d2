// The address rule shared by the URL openers.
#include "engine/system/openable_url.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Decides whether an address may be opened: length first, then forbidden bytes, then a known
// scheme. Schemes must be lower case here, because the comparison folds only the address.
constexpr std::array<std::string_view, 4> kSchemes = {"https://", "http://", "market://", "itms-apps://"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlBytes) {
        return false;
    }
    for (const char c : url) {
        // Unsigned, so bytes from 0x80 up are not taken for negative values and refused as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;  // no spaces or control characters: one argument, one address
        }
    }
    for (std::string_view scheme : kSchemes) {
        if (StartsWithNoCase(url, scheme)) {
            return url.size() > scheme.size();
        }
    }
    return false;
}

}  // namespace engine
