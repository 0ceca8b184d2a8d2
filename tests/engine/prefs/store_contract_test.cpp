// Behaviour every preference store shares: typed reads with defaults, deletes, descriptions.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/memory_log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"
#include "platform/services.h"

namespace {

// Makes a store in the given folder; a persistent kind opens the same file again on every call.
using StoreFactory = std::function<std::unique_ptr<platform::PreferenceStore>(const std::filesystem::path&)>;

// Runs one set of checks on each kind of preference store through the shared PreferenceStore
// interface, so the in-memory store and the SQLite store have to behave alike. Each kind brings a
// factory, and the fixture uses it to make the store in a scratch folder. FlushAndReopen is the
// turning point of most tests: a persistent store is destroyed and made again from its file, while
// the memory store is only flushed. A reference to the store taken before that call must not be
// used after it. At the end, any store line in the log fails the test.
struct StoreKind {
    const char* name;
    StoreFactory make;
    bool persistent;
};

class StoreContractTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        // The log goes in before the store is made, so that lines written while opening are caught
        // too.
        platform::Install({.log = &log_});
        store_ = GetParam().make(dir_.Path());
    }
    void TearDown() override {
        // Closing comes first: what the store logs on its way out is then part of the check, and
        // the store is gone before the services are.
        store_.reset();
        EXPECT_FALSE(log_.Contains("Preferences:")) << "unexpected store log line";
        platform::Install({});
    }
    // Flushes and, for a store on disk, closes and opens it again so the checks read what was stored.
    void FlushAndReopen() {
        ASSERT_TRUE(store_->Flush());
        if (GetParam().persistent) {
            // The old store must be closed before the new one opens. A plain assignment would
            // build the new one first, with two stores on one file and the old one's destructor
            // running last.
            store_.reset();
            store_ = GetParam().make(dir_.Path());
        }
    }

    engine::MemoryLog log_;
    test_support::ScratchDir dir_;
    std::unique_ptr<platform::PreferenceStore> store_;
};

TEST_P(StoreContractTest, ReadsReturnStoredValueOrDefaultOnMissingOrOtherType) {
    platform::PreferenceStore& s = *store_;
    EXPECT_EQ(s.GetInt("n", 7), 7);
    EXPECT_EQ(s.GetString("t", "dflt"), "dflt");
    EXPECT_FALSE(s.HasKey("n"));

    s.SetInt("n", -42);
    s.SetFloat("f", 0.1F);
    s.SetString("t", "hello");
    EXPECT_EQ(s.GetInt("n", 7), -42);
    EXPECT_EQ(s.GetFloat("f", 9.0F), 0.1F);
    EXPECT_EQ(s.GetString("t"), "hello");

    // A key holding another type reads as the default, for each pairing.
    EXPECT_EQ(s.GetInt("t", 5), 5);
    EXPECT_EQ(s.GetInt("f", 5), 5);
    EXPECT_EQ(s.GetFloat("n", 2.5F), 2.5F);
    EXPECT_EQ(s.GetString("n", "x"), "x");

    // Overwriting with another type replaces the value and its type.
    s.SetString("n", "now text");
    EXPECT_EQ(s.GetInt("n", 1), 1);
    EXPECT_EQ(s.GetString("n"), "now text");
}

TEST_P(StoreContractTest, DeleteKeyAndDeleteAll) {
    store_->SetInt("a", 1);
    store_->SetInt("b", 2);
    store_->SetInt("gone", 3);
    store_->DeleteKey("gone");  // set and deleted before any flush
    // Deleting an unknown key must do nothing, and must not make the flush that follows fail.
    store_->DeleteKey("never-set");
    EXPECT_FALSE(store_->HasKey("gone"));
    FlushAndReopen();
    EXPECT_FALSE(store_->HasKey("gone"));
    store_->DeleteKey("a");  // deleting a stored key
    FlushAndReopen();
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_EQ(store_->GetInt("b"), 2);

    store_->DeleteAll();
    // Checked once before the flush and once after reopening, so the delete has to show in memory
    // and on disk.
    EXPECT_FALSE(store_->HasKey("b"));
    store_->SetInt("c", 3);  // the store stays usable after DeleteAll
    FlushAndReopen();
    EXPECT_FALSE(store_->HasKey("b"));
    EXPECT_EQ(store_->GetInt("c"), 3);
}

TEST_P(StoreContractTest, EveryIntAndFloatAndEachTypeChangeSurvivesReopen) {
    struct FloatCase {
        const char* key;
        float value;
    };
    const FloatCase floats[] = {
        {"negative zero", -0.0F},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
    };
    for (const FloatCase& c : floats) {
        store_->SetFloat(c.key, c.value);
    }
    store_->SetInt("int min", std::numeric_limits<int>::min());
    store_->SetInt("int then text", 1);
    store_->SetString("text then float", "x");
    store_->SetInt("deleted then set", 1);
    // Puts each key on disk with its first type, so the writes below have to replace stored rows
    // and not just pending values.
    FlushAndReopen();
    store_->SetString("int then text", "now text");
    store_->SetFloat("text then float", 2.5F);
    store_->DeleteKey("deleted then set");
    store_->SetInt("deleted then set", 2);  // before any flush: the second write wins
    FlushAndReopen();

    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(store_->HasKey(c.key));
        // The default 1.0F is none of the values in the table, so falling back to it would show.
        const float read = store_->GetFloat(c.key, 1.0F);
        // NaN is not equal to itself, so it needs isnan; the other values must come back exactly.
        EXPECT_TRUE(std::isnan(c.value) ? std::isnan(read) : read == c.value) << read;
        // -0.0F == 0.0F is true, so only the sign bit shows whether the minus survived.
        EXPECT_EQ(std::signbit(read), std::signbit(c.value));
    }
    EXPECT_EQ(store_->GetInt("int min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store_->GetInt("int then text", 7), 7);
    EXPECT_EQ(store_->GetString("int then text"), "now text");
    EXPECT_EQ(store_->GetFloat("text then float"), 2.5F);
    EXPECT_EQ(store_->GetString("text then float", "none"), "none");
    EXPECT_EQ(store_->GetInt("deleted then set"), 2);
}

TEST_P(StoreContractTest, DeleteAllThenSettingAnOldKeyKeepsOnlyTheNewValue) {
    store_->SetInt("a", 1);
    store_->SetString("b", "old");
    FlushAndReopen();
    store_->DeleteAll();
    // Both calls land in one flush, and their order counts: if the clearing were applied after the
    // write, "new" would be lost with the old rows.
    store_->SetString("b", "new");
    FlushAndReopen();
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_EQ(store_->GetString("b"), "new");
}

TEST_P(StoreContractTest, KeysAndValuesAreArbitraryBytes) {
    platform::PreferenceStore& s = *store_;
    // The length is given because a plain C string would end at the nul and leave just "a". That
    // is also a key below, so a store that cuts keys at a nul would mix up the two values.
    const std::string key_with_nul("a\0b", 3);
    // Pasted into an SQL text, this key would end the string and start a statement of its own; it
    // has to be stored as data.
    const std::string quote_key = "x'); DROP TABLE prefs; --";
    std::string binary;
    // Covers every byte value once, including nul and bytes that do not form valid UTF-8.
    for (int i = 0; i < 256; ++i) {
        binary.push_back(static_cast<char>(i));
    }
    s.SetString(key_with_nul, "nul key");
    s.SetString("a", "plain a");
    s.SetString(quote_key, "quoted");
    s.SetString("\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xB0", binary);
    s.SetString("", "empty key");
    s.SetString("empty", "");
    s.SetInt("big", 2147483647);
    s.SetFloat("tiny", 1.17549435e-38F);
    FlushAndReopen();
    // Taken anew, because s refers to a store that FlushAndReopen may have destroyed.
    platform::PreferenceStore& r = *store_;
    EXPECT_EQ(r.GetString(key_with_nul), "nul key");
    EXPECT_EQ(r.GetString("a"), "plain a");
    EXPECT_EQ(r.GetString(quote_key), "quoted");
    EXPECT_EQ(r.GetString("\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xB0"), binary);
    EXPECT_EQ(r.GetString(""), "empty key");
    EXPECT_TRUE(r.HasKey("empty"));
    // A stored empty text is a value, so the default must not replace it.
    EXPECT_EQ(r.GetString("empty", "dflt"), "");
    EXPECT_EQ(r.GetInt("big"), 2147483647);
    EXPECT_EQ(r.GetFloat("tiny"), 1.17549435e-38F);
}

TEST_P(StoreContractTest, LargeProfileTextSurvivesRepeatedRewrites) {
    std::string profile;
    for (int round = 0; round < 3; ++round) {
        profile.clear();
        // Stops with the first record that reaches 65536 bytes, so each round's text is slightly
        // longer than that.
        while (profile.size() < 64 * 1024) {
            profile +=
                "{\"id\":" + std::to_string(profile.size()) + ",\"round\":" + std::to_string(round) + "},";
        }
        store_->SetString("default_user_id", profile);
        // Reopens in every round, so each rewrite replaces a text that is already stored.
        FlushAndReopen();
    }
    EXPECT_EQ(store_->GetString("default_user_id"), profile);
}

// The texts of the latest three flushes of a key come back newest first, also after reopening; other kinds of
// value have none, and deleting the key takes its copies with it.
TEST_P(StoreContractTest, KeepsTheTextsOfTheLatestThreeFlushesOfAKey) {
    for (const char* text : {"first", "second", "third", "fourth"}) {
        store_->SetString("profile", text);
        store_->SetInt("other", 1);
        // Copies count flushes, not calls to SetString, so each text needs a flush of its own.
        // Four flushes with room for three drop "first".
        FlushAndReopen();
    }
    std::vector<std::string> texts;
    for (const platform::PreferenceCopy& copy : store_->Copies("profile")) {
        texts.push_back(copy.value);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"fourth", "third", "second"}));
    EXPECT_TRUE(store_->Copies("other").empty()) << "texts only";
    EXPECT_TRUE(store_->Copies("never-set").empty());
    store_->DeleteKey("profile");
    FlushAndReopen();
    EXPECT_TRUE(store_->Copies("profile").empty());
}

TEST_P(StoreContractTest, DescribeValueGivesScriptText) {
    platform::PreferenceStore& s = *store_;
    s.SetInt("i", -12);
    s.SetFloat("f", 0.1F);
    s.SetFloat("g", 1e-7F);
    s.SetFloat("h", 3.0F);
    s.SetString("s", "two words");
    EXPECT_EQ(s.DescribeValue("i"), "-12");
    // The shortest usual form is expected, not the 0.100000001 that more digits of this float
    // would show.
    EXPECT_EQ(s.DescribeValue("f"), "0.1");
    EXPECT_EQ(s.DescribeValue("g"), "1e-07");
    EXPECT_EQ(s.DescribeValue("h"), "3");
    EXPECT_EQ(s.DescribeValue("s"), "two words");
    // A missing key gives an empty text, not an error.
    EXPECT_EQ(s.DescribeValue("missing"), "");
}

// The folder plays no part, and each call gives a new, empty store. This is why the kind is listed
// as not persistent and is never remade in FlushAndReopen.
std::unique_ptr<platform::PreferenceStore> MakeMemoryStore(const std::filesystem::path& /*dir*/) {
    return std::make_unique<engine::MemoryPreferenceStore>();
}

std::unique_ptr<platform::PreferenceStore> MakeSqliteStore(const std::filesystem::path& dir) {
    // The path follows from the folder alone, so a second call with the same folder opens the same
    // file.
    return std::make_unique<engine::SqlitePreferenceStore>(engine::SqlitePreferenceStore::FileIn(dir));
}

INSTANTIATE_TEST_SUITE_P(All, StoreContractTest,
                         ::testing::Values(StoreKind{"Memory", MakeMemoryStore, false},
                                           StoreKind{"Sqlite", MakeSqliteStore, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
