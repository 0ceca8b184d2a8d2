// The profile at start through the whole headless game on the SQLite store on disk: a damaged, lost or
// unreadable profile falls back to its newest good copy, one with no good copy is kept aside for a new game,
// a save file that cannot be used is played without being written over, and each time the player is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/raw_sqlite.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"
#include "game/core/base.h"
#include "game/save/player.h"
#include "game/save/profile_backup.h"
#include "game/save/profile_text.h"
#include "game/save/start_notice.h"
#include "game/services/localize.h"
#include "game/ui/windows_panel.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;
using testing_support::GameHarness;

constexpr const char* kProfileKey = "default_user_id";
constexpr int kStartFrames = 20000;

class ProfileStoreStartTest : public ::testing::Test {
  protected:
    fs::path File() const { return SqlitePreferenceStore::FileIn(dir_.Path() / "data"); }
    void OpenStore() {
        game_.reset();
        store_.reset();
        engine::SqliteStoreOptions options;
        options.retry_interval = std::chrono::milliseconds(0);
        store_ = std::make_unique<SqlitePreferenceStore>(File(), options);
    }
    void CloseStore() {
        game_.reset();
        store_.reset();
    }
    // One run of the game on the store; true when it started.
    bool Run() {
        game_.reset();
        game_ = std::make_unique<GameHarness>(*store_);
        game_->http.SetFallback(testing_support::FakeReply::Text(testing_support::kServerTime));
        return game_->BootUntilStarted(kStartFrames);
    }
    // A first launch and two more saves, the last with kGold: the store then holds the profile and copies of
    // it.
    std::string PlayAndSave() {
        OpenStore();
        EXPECT_TRUE(Run());
        Player::SaveCurrentData();
        Player::current_data->cur_g = kGold;
        Player::SaveCurrentData();
        return store_->GetString(kProfileKey);
    }
    static constexpr int kGold = 4321;
    bool Told(const std::string& title, const std::string& text = {}) const {
        const Base& base = *Base::script;
        return base.Windows().EventWindow->ActiveSelf() && base.Windows().EventWindowTitle->text == title &&
               (text.empty() || base.Windows().EventWindowText->text == text);
    }
    std::string Title() const { return Base::script->Windows().EventWindowTitle->text; }
    // Declares an error line the case provokes on purpose.
    void ExpectError(const std::string& text) { game_->ExpectLog(platform::LogLevel::Error, text); }
    std::string Quoted() const { return "'" + File().string() + "'"; }

    test_support::ScratchDir dir_;
    std::unique_ptr<SqlitePreferenceStore> store_;
    std::unique_ptr<GameHarness> game_;
};

struct ProfileDamage {
    const char* name;
    // Damages the saved profile; the store is closed before and opened after.
    std::function<void(const fs::path& file, const std::string& profile)> damage;
    bool through_the_store;  // the damage is written through the store (as a save would), between close and
                             // open
    bool copy_survives;      // a good copy is left to fall back on
    int restarts;            // a fallback that the game itself made is saved and restarts once
    bool store_repaired;  // the store itself brought the copy back (else the game found the text unreadable)
};

void PrintTo(const ProfileDamage& c, std::ostream* out) {
    *out << c.name;
}

class ProfileDamageAtStart : public ProfileStoreStartTest,
                             public ::testing::WithParamInterface<ProfileDamage> {};

TEST_P(ProfileDamageAtStart, FallsBackToTheNewestGoodCopyOrKeepsItAsideAndTellsThePlayer) {
    const std::string saved = PlayAndSave();
    ASSERT_FALSE(saved.empty());
    const std::vector<platform::PreferenceCopy> copies = store_->Copies(kProfileKey);
    ASSERT_FALSE(copies.empty());
    if (GetParam().through_the_store) {
        GetParam().damage(File(), saved);
    }
    CloseStore();
    if (!GetParam().through_the_store) {
        GetParam().damage(File(), saved);
    }
    OpenStore();
    ASSERT_TRUE(Run());
    const std::string copy_time = StartNotice::SavedAtText(copies.front().saved_at);
    if (GetParam().store_repaired) {
        ExpectError("Base: the stored profile was damaged; the store brought back its copy of " + copy_time);
    } else {
        engine::RapidJsonCodec codec;
        ExpectError("StringToGameData Exception: " +
                    GameSaveData::ProfileFromText(saved.substr(0, saved.size() / 2), codec).error);
        const std::vector<std::string> kept = ProfileBackup::Keys(*store_);
        ASSERT_EQ(kept.size(), 1U);
        ExpectError(
            "Base: the stored profile could not be read; it is kept under '" + kept[0] + "' and " +
            (GetParam().copy_survives ? "its copy of " + copy_time + " is played" : "a new game starts"));
    }
    EXPECT_EQ(game_->CountLog("RESTARTING!"), GetParam().copy_survives ? GetParam().restarts : 1);
    if (GetParam().copy_survives) {
        EXPECT_EQ(Player::current_data->cur_g, kGold) << "the saved game is played";
        const StartNotice::Words words =
            StartNotice::WordsFor({StartNotice::Kind::Restored, copies.front().saved_at});
        EXPECT_TRUE(Told(words.title, words.text)) << Title();
    } else {
        EXPECT_NE(Player::current_data->cur_g, kGold);
        EXPECT_TRUE(Told(Localize("profile_kept_title"), Localize("profile_kept"))) << Title();
    }
    EXPECT_EQ(game_->CountLogPrefix("Base: telling the player"), 1);

    ASSERT_TRUE(Run());
    EXPECT_EQ(game_->CountLog("RESTARTING!"), 0);
    EXPECT_FALSE(Base::script->Windows().EventWindow->ActiveSelf()) << "told once";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, ProfileDamageAtStart,
    ::testing::Values(
        // One byte of the row's type tag: the store finds it by the checksum and brings back the copy.
        ProfileDamage{"TypeTagOfTheRow",
                      [](const fs::path& file, const std::string&) {
                          test_support::RawQuery(file,
                                                 "UPDATE prefs SET type = 99 WHERE key = 'default_user_id'");
                      },
                      false, true, 0, true},
        ProfileDamage{"FileDeleted",
                      [](const fs::path& file, const std::string&) {
                          for (const char* suffix : {"", "-wal", "-shm"}) {
                              fs::remove(file.string() + suffix);
                          }
                      },
                      false, true, 0, true},
        // A text that does not parse saved as the newest copy: the game kept the text aside and plays the
        // copy before it.
        ProfileDamage{"TextThatDoesNotParse",
                      [](const fs::path& file, const std::string& profile) {
                          SqlitePreferenceStore store(file);
                          store.SetString(kProfileKey, profile.substr(0, profile.size() / 2));
                          store.Flush();
                      },
                      true, true, 1, false},
        ProfileDamage{"TextThatDoesNotParseAndNoCopy",
                      [](const fs::path& file, const std::string& profile) {
                          {
                              SqlitePreferenceStore store(file);
                              store.SetString(kProfileKey, profile.substr(0, profile.size() / 2));
                              store.Flush();
                          }
                          for (const char* suffix : {"", "-wal", "-shm"}) {
                              fs::remove(SqlitePreferenceStore::CopiesFileOf(file).string() + suffix);
                          }
                      },
                      true, false, 1, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A folder where the store file should be: the game plays a new game that it never writes over the saved one,
// tells the player why, tries the file again, and once it reads goes back to the saved game.
TEST_F(ProfileStoreStartTest, ASaveFileThatCannotBeUsedIsNeverWrittenOverAndTheGameGoesBackToIt) {
    const std::string saved = PlayAndSave();
    CloseStore();
    const fs::path kept = dir_.Path() / "kept";
    fs::rename(dir_.Path() / "data", kept);
    fs::create_directories(File());  // a folder in the file's place

    OpenStore();
    ASSERT_FALSE(store_->IsPersistent());
    ASSERT_TRUE(Run());
    const std::string why = Quoted() + " is a folder, not a store file";
    ExpectError("Preferences: flush not possible, the store " + Quoted() +
                " cannot be used; values are kept in memory only");
    ExpectError("Base: the save file cannot be used (" + why +
                "); a new game is played meanwhile and not saved");
    ExpectError("WriteDataString: ERROR Local save id: default_user_id");
    ExpectError("Base: the changed profile could not be saved; the game goes on without a restart");
    ExpectError(
        "Preferences: the store " + Quoted() +
        " can be used again and holds saved values; they replace the ones set while it could not be used");
    ExpectError("Base: the save file can be used again and holds the saved game; restarting into it");
    const StartNotice::Words words = StartNotice::WordsForProblem(platform::StoreProblem::NotAFile, true);
    EXPECT_TRUE(Told(words.title, words.text)) << Title();
    EXPECT_EQ(game_->CountLog("Base:  First launch! Creating initial data..."), 1);
    EXPECT_EQ(game_->CountLog("RESTARTING!"), 0);
    Base::script->CloseEventWindow();

    // The file comes back; the next try finds the saved game, and the new one is not saved over it.
    fs::remove_all(dir_.Path() / "data");
    fs::rename(kept, dir_.Path() / "data");
    ASSERT_TRUE(
        game_->RunUntil([&] { return game_->CountLog("RESTARTING!") == 1 && game_->Started(); }, 3000));
    EXPECT_EQ(store_->Status().problem, platform::StoreProblem::None);
    EXPECT_EQ(store_->Status().reloads, 1);
    EXPECT_EQ(store_->GetString(kProfileKey), saved);
    EXPECT_EQ(Player::current_data->cur_g, kGold);
    EXPECT_TRUE(Told(Localize("save_back_title"), Localize("save_back"))) << Title();
    CloseStore();
    OpenStore();
    EXPECT_EQ(store_->GetString(kProfileKey), saved) << "on the disk too";
}

}  // namespace
}  // namespace starhold
