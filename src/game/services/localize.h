// Localised texts for game code: the lookup returns the key itself when a text is missing.
#pragma once

#include <string>
#include <string_view>

namespace starhold {

std::string Localize(std::string_view key);

}  // namespace starhold
