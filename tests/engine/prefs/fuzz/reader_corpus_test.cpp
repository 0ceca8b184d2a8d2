// The fuzzer's corpus through the store's reader in every build: no input crashes it, and the seeds read as
// what they are (a current store, a first-version one, a half-made one, damaged rows).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/prefs/temp_dir.h"
#include "store_image_reader.h"

namespace {

TEST(StoreReaderCorpus, EveryInputReadsWithoutCrashingAndTheSeedsReadAsWhatTheyAre) {
    const std::filesystem::path corpus = std::filesystem::path(STARHOLD_TESTS_DIR) / "corpus";
    struct Seed {
        engine::SchemaState schema;
        int values;
        int damaged;
    };
    const std::map<std::string, Seed> seeds = {
        {"current_store", {engine::SchemaState::Current, 5, 0}},
        {"current_store_damaged_rows", {engine::SchemaState::Current, 3, 2}},
        {"first_version_store", {engine::SchemaState::Version1, 4, 2}},
        {"half_made_store", {engine::SchemaState::Interrupted, 0, 0}},
        {"empty_file", {engine::SchemaState::Missing, 0, 0}},
    };
    int inputs = 0;
    int seeds_seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const test_support::ImageReading reading =
            test_support::ReadStoreImage(test_support::ReadBytes(entry.path()));
        ++inputs;
        const auto seed = seeds.find(entry.path().filename().string());
        if (seed == seeds.end()) {
            continue;
        }
        SCOPED_TRACE(seed->first);
        ++seeds_seen;
        EXPECT_EQ(reading.schema, seed->second.schema);
        EXPECT_EQ(reading.values, seed->second.values);
        EXPECT_EQ(reading.damaged, seed->second.damaged);
    }
    EXPECT_EQ(seeds_seen, static_cast<int>(seeds.size()));
    EXPECT_GE(inputs, seeds_seen);
}

}  // namespace
