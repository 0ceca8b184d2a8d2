// One input of the profile text fuzzer: the text read as the start reads a stored profile, the repairs that
// follow, and checks that what the game then writes reads back the same. Shared by the libFuzzer entry and by
// the corpus replay test of the normal build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace starhold::fuzz {

// Installs the services the reader needs and builds the small galaxy the repairs fit a profile to; once per
// process, before the first input.
void PrepareProfileWorld();

// Reads `text` and returns what broke, one line per failed check; empty when every check held.
std::vector<std::string> ReadProfileText(std::string_view text);

}  // namespace starhold::fuzz
