// Behaviour every preference store shares: typed reads with defaults, deletes, descriptions.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/memory_preference_store.h"

namespace {

using StoreFactory = std::function<std::unique_ptr<platform::PreferenceStore>()>;

struct StoreKind {
    const char* name;
    StoreFactory make;
};

class StoreContractTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store_ = GetParam().make(); }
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
    platform::PreferenceStore& s = *store_;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.DeleteKey("a");
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    s.SetInt("c", 3);  // the store stays usable after DeleteAll
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.GetInt("c"), 3);
}

TEST_P(StoreContractTest, KeysAndValuesAreArbitraryBytes) {
    platform::PreferenceStore& s = *store_;
    const std::string key_with_nul("a\0b", 3);
    const std::string quote_key = "x'); DROP TABLE prefs; --";
    std::string binary;
    for (int i = 0; i < 256; ++i) {
        binary.push_back(static_cast<char>(i));
    }
    s.SetString(key_with_nul, "nul key");
    s.SetString("a", "plain a");
    s.SetString(quote_key, "quoted");
    s.SetString("\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xB0", binary);
    s.SetString("", "empty key");
    s.SetString("empty", "");
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(s.GetString(key_with_nul), "nul key");
    EXPECT_EQ(s.GetString("a"), "plain a");
    EXPECT_EQ(s.GetString(quote_key), "quoted");
    EXPECT_EQ(s.GetString("\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xB0"), binary);
    EXPECT_EQ(s.GetString(""), "empty key");
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "dflt"), "");
}

TEST_P(StoreContractTest, DescribeValueGivesScriptText) {
    platform::PreferenceStore& s = *store_;
    s.SetInt("i", -12);
    s.SetFloat("f", 0.1F);
    s.SetFloat("g", 1e-7F);
    s.SetFloat("h", 3.0F);
    s.SetString("s", "two words");
    EXPECT_EQ(s.DescribeValue("i"), "-12");
    EXPECT_EQ(s.DescribeValue("f"), "0.1");
    EXPECT_EQ(s.DescribeValue("g"), "1e-07");
    EXPECT_EQ(s.DescribeValue("h"), "3");
    EXPECT_EQ(s.DescribeValue("s"), "two words");
    EXPECT_EQ(s.DescribeValue("missing"), "");
}

std::unique_ptr<platform::PreferenceStore> MakeMemoryStore() {
    return std::make_unique<engine::MemoryPreferenceStore>();
}

INSTANTIATE_TEST_SUITE_P(Memory, StoreContractTest, ::testing::Values(StoreKind{"Memory", MakeMemoryStore}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
