// The committed corpus of the profile text fuzzer, replayed through the same reader and checks in every
// build, so an input that once broke the reader stays covered without clang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "profile_text_target.h"

namespace {

TEST(ProfileTextCorpus, EveryInputReadsRepairsAndWritesBackWithoutABrokenCheck) {
    starhold::fuzz::PrepareProfileWorld();
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(STARHOLD_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::vector<std::string> broken = starhold::fuzz::ReadProfileText(text.str());
        EXPECT_TRUE(broken.empty()) << entry.path().filename() << ": " << broken.front();
        ++inputs;
    }
    EXPECT_GE(inputs, 10) << "the corpus is missing";
}

}  // namespace
