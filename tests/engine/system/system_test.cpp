// System backends: the data folder rules, the URL whitelist and the localisation tables with fallback.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log/memory_log.h"
#include "engine/system/openable_url.h"
#include "engine/system/recording_url_opener.h"
#include "engine/system/table_localization.h"
#include "engine/system/user_data_dir.h"
#include "platform/services.h"

namespace engine {
namespace {

// Each test sets up its own environment variables, table files or log, then calls the system
// backends and checks both the result and the line logged on refusal. ScopedEnv guards the
// process-wide environment: its constructor keeps the old value and its destructor puts it back,
// so a test's changes end with its block. The Localization fixture writes small tables to a
// temporary folder and installs a memory log, which must be in place before a lookup object is
// made and is uninstalled in TearDown.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, because setenv or unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        // A null value removes the variable, which is not the same as setting it to an empty
        // string; the cases for a missing HOME need it to be really absent.
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // had_ tells a variable that was unset from one that was set but empty, so each is restored to
    // its own state.
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // here do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(UserDataDir, FollowsTheBaseDirectoryRules) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(UserDataDir("starhold"), std::filesystem::path("/data/home/starhold"));
    }
    {
        // A relative XDG_DATA_HOME is skipped rather than resolved against the working folder, and
        // the result comes from HOME plus .local/share.
        ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(UserDataDir("starhold"), std::filesystem::path("/home/player/.local/share/starhold"));
    }
    {
        // Without HOME the user database still names the home folder.
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        const passwd* user = getpwuid(getuid());
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(UserDataDir("starhold"), std::filesystem::path(user->pw_dir) / ".local/share/starhold");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        // A HOME that is set but relative gives an empty path: the user database is asked only
        // when HOME is absent, so callers must handle an empty result.
        ScopedEnv home("HOME", "relative/home");
        EXPECT_TRUE(UserDataDir("starhold").empty());
    }
}

TEST(UrlOpener, OnlyWebAndStoreAddressesPass) {
    for (const char* good : {"https://example.com/privacy", "HTTP://example.com", "market://details?id=x",
                             "itms-apps://apps.example.com/app/id1"}) {
        EXPECT_TRUE(IsOpenableUrl(good)) << good;
    }
    // The prefix alone is 20 bytes, so this address is 20 bytes over kMaxUrlBytes and is refused
    // for its length, since its form is otherwise accepted.
    const std::string too_long = "https://example.com/" + std::string(engine::kMaxUrlBytes, 'a');
    // Besides the foreign schemes, the list holds a space, a line break, a leading dash that a
    // program could take for an option, and a scheme with nothing after it.
    for (const char* bad :
         {"", "file:///etc/passwd", "javascript:alert(1)", "https://x.com/a b", "https://x.com/\n--help",
          "-https://x.com", "ftp://x.com", "https://", too_long.c_str()}) {
        EXPECT_FALSE(IsOpenableUrl(bad)) << bad;
    }
    MemoryLog log;
    platform::Services services;
    services.log = &log;
    platform::Install(services);
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://example.com/"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // The refused address must leave no trace in the opener's list, so the whole list is compared
    // and not just its first entry.
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://example.com/"});
    EXPECT_TRUE(log.Contains("URL opener: refused address 'file:///etc/passwd'"));
    // The installed services point at the local log, so they are cleared before it goes out of
    // scope.
    platform::Install({});
}

class Localization : public testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that run at the same time from
        // sharing or deleting each other's tables.
        dir_ = std::filesystem::temp_directory_path() / ("starhold-loc-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        Write("en-EN", R"({"_loading_": "Loading...", "only_en": "English only", "number": 5})");
        Write("ru-RU", R"({"_loading_": "\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0430..."})");
        Write("ge-GE", R"({"_loading_": "Laden...",)");  // cut off
        services_.log = &log_;
        platform::Install(services_);
    }
    void TearDown() override {
        platform::Install({});
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& code, const std::string& text) {
        std::ofstream(dir_ / (code + ".json")) << text;
    }

    std::filesystem::path dir_;
    MemoryLog log_;
    platform::Services services_;
};

TEST_F(Localization, LooksUpFallsBackAndReturnsTheKeyWhenMissing) {
    TableLocalization loc(dir_, "ru-RU");
    EXPECT_EQ(loc.CurrentLanguage(), "ru-RU");
    EXPECT_EQ(loc.Get("_loading_"), "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB0...");
    EXPECT_EQ(loc.Get("only_en"), "English only");
    EXPECT_EQ(loc.Get("no_such_key"), "no_such_key");
    EXPECT_EQ(loc.Get("number"), "number");  // not a text: as if missing
}

TEST_F(Localization, AMalformedOrMissingTableKeepsTheLanguageInForce) {
    // With no language given, the object starts in en-EN, which is what must still be in force
    // after both failed switches.
    TableLocalization loc(dir_);
    EXPECT_FALSE(loc.SetLanguage("ge-GE"));
    EXPECT_FALSE(loc.SetLanguage("pl-PL"));
    EXPECT_EQ(loc.CurrentLanguage(), "en-EN");
    EXPECT_EQ(loc.Get("_loading_"), "Loading...");
    EXPECT_TRUE(log_.Contains("Localization: malformed table"));
    EXPECT_TRUE(log_.Contains("Localization: no table for 'pl-PL'"));
}

TEST_F(Localization, OnlyLanguageCodesNameTables) {
    Write("outside", R"({"_loading_": "escaped"})");  // what "../outside" would reach from tables/
    TableLocalization loc(dir_ / "tables");
    // Each entry breaks the two-lowercase, dash, two-uppercase form in one way: wrong case, wrong
    // separator, an extra letter, nothing at all, or a path around a valid code.
    for (const char* bad : {"../outside", "en-en", "EN-EN", "en_EN", "en-ENG", "", "ru-RU/../en-EN"}) {
        EXPECT_FALSE(loc.SetLanguage(bad)) << bad;
    }
    EXPECT_EQ(loc.CurrentLanguage(), "en-EN");
    // The message shows that the name was refused for its form, not because a table by that name
    // could not be found.
    EXPECT_TRUE(log_.Contains("Localization: '../outside' is not a language code"));
    EXPECT_TRUE(TableLocalization::IsLanguageCode("pt-PT"));
}

TEST(SystemLanguage, NamesTheLocalesLanguage) {
    EXPECT_EQ(TableLocalization::LanguageNameOfLocale("ru_RU.UTF-8"), "Russian");
    EXPECT_EQ(TableLocalization::LanguageNameOfLocale("de_DE@euro"), "German");
    EXPECT_EQ(TableLocalization::LanguageNameOfLocale("ko_KR.UTF-8"), "Korean");
    EXPECT_EQ(TableLocalization::LanguageNameOfLocale("C"), "English");
    // LC_ALL takes precedence over LC_MESSAGES, so it has to be cleared for the Portuguese setting
    // to decide.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", "pt_PT.UTF-8");
    EXPECT_EQ(TableLocalization(std::filesystem::temp_directory_path()).SystemLanguage(), "Portuguese");
}

}  // namespace
}  // namespace engine
