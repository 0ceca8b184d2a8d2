// UTF-8 to and from UTF-32 for the text fields; malformed input becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
