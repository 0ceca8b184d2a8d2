// Escaping of player-typed text (planet names) so the profile text stays ASCII.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace starhold {

class MyTools {
  public:
    // None for a missing or empty value. Otherwise every UTF-16 unit of code 128 or more becomes "\u" and
    // four lower-case hex digits (characters beyond U+FFFF as their two surrogate units); malformed UTF-8
    // counts as U+FFFD; everything else is copied.
    static std::optional<std::string> EncodeNonAsciiCharacters(std::optional<std::string_view> value);

    // None for a missing or empty value. Otherwise every "\u" with four hex digits (either case) becomes
    // the character of that code, in UTF-8; a surrogate pair written as two escapes becomes one character.
    // Everything else is copied unchanged, also "\u" without four hex digits and a lone surrogate escape
    // (it has no UTF-8 form).
    static std::optional<std::string> DecodeEncodedNonAsciiCharacters(std::optional<std::string_view> value);
};

}  // namespace starhold
