// Which addresses the game may hand to the system: web addresses and the stores' own schemes.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Only web addresses and the store's own schemes are handed on: http, https, market and itms-apps, with
// something after "://", no spaces or control characters, and at most kMaxUrlBytes.
inline constexpr std::size_t kMaxUrlBytes = 4096;
bool IsOpenableUrl(std::string_view url);

}  // namespace engine
