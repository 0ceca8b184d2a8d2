// The profile at start, through the whole headless game on the real galaxy: first launch, repairs of a
// stored profile, old-format conversion, and a stored profile that does not read (moved aside, new game).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/memory_preference_store.h"
#include "game/core/base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/save/profile_backup.h"
#include "game/save/profile_text.h"
#include "game/services/localize.h"
#include "game/ui/windows_panel.h"
#include "profile_world.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using GameSaveData::AllData;
using testing_support::GameHarness;

// Starts the whole game again and again on one preference store and checks what each start logs,
// stores and shows. A run creates a new harness, while the store outlives it and carries the
// profile to the next run as a closed and reopened game would. Most tests prepare the store, start
// the game, and then read the profile back from the store instead of from the game's memory. A
// start that changes the profile saves it and restarts once, and the start after it must find
// nothing left to do.
constexpr const char* kProfileKey = "default_user_id";
// The limit on frames for one start, which has to include the restart that a changed profile
// causes.
constexpr int kStartFrames = 20000;

class ProfileStartTest : public ::testing::Test {
  protected:
    // One run of the game against the shared store; true when it started.
    bool Run() {
        // A new harness also means a new log, so the counts below refer to the latest run alone.
        game_ = std::make_unique<GameHarness>(&prefs_);
        game_->http.SetFallback(testing_support::FakeReply::Text(testing_support::kServerTime));
        return game_->BootUntilStarted(kStartFrames);
    }
    std::unique_ptr<AllData> Stored() {
        // Reads from the store, so a test sees what was saved and not what the running game holds.
        std::unique_ptr<AllData> data =
            GameSaveData::ProfileFromText(prefs_.GetString(kProfileKey), codec_).data;
        // An ASSERT cannot be used in a function that returns a value, so callers assert the
        // pointer again before using it.
        EXPECT_NE(data, nullptr);
        return data;
    }
    // Changes the store and not the game in memory, so the new profile takes effect with the next
    // Run.
    void Store(const AllData& data) {
        prefs_.SetString(kProfileKey, GameSaveData::ProfileToText(data, codec_));
    }
    int Restarts() { return game_->CountLog("RESTARTING!"); }

    // Declared before game_ and so destroyed after it, because the harness works on this store
    // through a pointer.
    engine::MemoryPreferenceStore prefs_;
    engine::RapidJsonCodec codec_;
    std::unique_ptr<GameHarness> game_;
};

TEST_F(ProfileStartTest, AFirstLaunchCreatesTheWholeProfileRestartsOnceAndTheNextRunRepairsNothing) {
    ASSERT_TRUE(Run());
    EXPECT_EQ(game_->CountLog("Base:  First launch! Creating initial data..."), 1);
    // The game saves the new profile and restarts into it, so even a first launch restarts once.
    EXPECT_EQ(Restarts(), 1);
    EXPECT_EQ(game_->CountLogPrefix("Fixing"), 0);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs_.GetInt("curPlanetId", -1), 0);
    // Read after the run, because the game itself loads the galaxy that the profile is compared
    // with.
    const size_t objects = Worldmap::objects.size();
    const size_t nebulas = Worldmap::nebulas.size();
    // With an empty map, the loop below would compare nothing and still pass.
    ASSERT_GT(objects, 5U);
    ASSERT_GT(nebulas, 0U);

    const std::unique_ptr<AllData> data = Stored();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->valid, 1);
    ASSERT_EQ(data->planets->size(), objects);
    for (size_t k = 0; k < objects; ++k) {
        EXPECT_EQ((*data->planets)[k].id, static_cast<int>(k));
        EXPECT_EQ((*data->planets)[k].owner, Worldmap::objects[k]->ownerDefault);
    }
    ASSERT_EQ(data->nebulas->size(), nebulas);
    EXPECT_EQ(data->nebulas->front().id, 1000);
    EXPECT_EQ(data->mothers->size(), 5U);
    EXPECT_EQ(data->civilizations->size(), 30U);
    EXPECT_EQ(data->elements, std::vector<int>(4, 0));
    ASSERT_EQ(data->transports->size(), 8U);
    ASSERT_EQ(data->asteroids->size(), 5U);
    for (const auto& slot : *data->transports) {
        EXPECT_EQ(slot.id, -1);
    }
    for (const auto& slot : *data->asteroids) {
        EXPECT_EQ(slot.id, -1);
    }

    // The second run reads the profile that the first one stored; it must neither create, repair
    // nor restart.
    ASSERT_TRUE(Run());
    EXPECT_EQ(Restarts(), 0);
    EXPECT_EQ(game_->CountLogPrefix("Fixing"), 0);
    EXPECT_EQ(game_->CountLog("Base:  First launch! Creating initial data..."), 0);
}

// One kind of damage to a stored profile and the outcome expected after the next start.
struct StartRepairCase {
    const char* name;
    // Gets the profile as read back from the store; the test writes the result to the store
    // afterwards.
    std::function<void(AllData&)> damage;
    const char* warning;  // the warning
    int warnings;         // how many times it is logged
    std::function<void(const AllData&)> check;
};

// Test names show the case name rather than the bytes of the case.
void PrintTo(const StartRepairCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileStartRepairs : public ProfileStartTest, public ::testing::WithParamInterface<StartRepairCase> {};

// The first run creates a real profile, which is then damaged and stored; the second run has to
// repair it.
TEST_P(ProfileStartRepairs, AStoredProfileIsRepairedSavedAndStartedAfterOneRestart) {
    ASSERT_TRUE(Run());
    std::unique_ptr<AllData> data = Stored();
    ASSERT_NE(data, nullptr);
    GetParam().damage(*data);
    Store(*data);

    ASSERT_TRUE(Run());
    // Declares the warning as expected in this run; the counts below check how often it appeared.
    game_->ExpectLog(platform::LogLevel::Warning, GetParam().warning);
    EXPECT_EQ(game_->CountLog(GetParam().warning), GetParam().warnings);
    // The count covers the whole run, restart included. If the repair had not been saved, the
    // restart would log it again and the count would be too high.
    EXPECT_EQ(game_->CountLogPrefix("Fixing"), GetParam().warnings);  // nothing else, and not again
    EXPECT_EQ(Restarts(), 1);
    // Read from the store, so it shows that the repair was saved and not just made in memory.
    const std::unique_ptr<AllData> repaired = Stored();
    ASSERT_NE(repaired, nullptr);
    GetParam().check(*repaired);
}

INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileStartRepairs,
    ::testing::Values(
        StartRepairCase{"ShortElements", [](AllData& d) { d.elements = std::vector<int>{7}; },
                        "Fixing elemets array...", 1,
                        [](const AllData& d) {
                            EXPECT_EQ(d.elements, (std::vector<int>{7, 0, 0, 0}));
                        }},
        StartRepairCase{"ShortShips", [](AllData& d) { d.transports->resize(3); }, "Fixing ships array...", 1,
                        [](const AllData& d) { EXPECT_EQ(d.transports->size(), 8U); }},
        StartRepairCase{"NoAsteroids", [](AllData& d) { d.asteroids.reset(); }, "Fixing asteroids array...",
                        1, [](const AllData& d) { EXPECT_EQ(d.asteroids->size(), 5U); }},
        StartRepairCase{
            "EightMainBuildings", [](AllData& d) { (*d.planets)[0].buildings = {5, 4, 3, 2, 1, 1, 1, 1}; },
            "Fixing main bld array...", 1,
            [](const AllData& d) {
                // The eight stored values keep their places and two zeros follow, which makes ten.
                EXPECT_EQ((*d.planets)[0].buildings, (std::vector<int>{5, 4, 3, 2, 1, 1, 1, 1, 0, 0}));
            }},
        StartRepairCase{"ColonyBuildings",
                        [](AllData& d) {
                            (*d.planets)[5].buildings.assign(10, 0);
                            (*d.planets)[6].buildings.clear();
                        },
                        "Fixing def bld array...", 2,
                        [](const AllData& d) {
                            // Colony 5 is cut from ten entries to six and colony 6 is filled from
                            // none to six, so the warning comes twice.
                            EXPECT_EQ((*d.planets)[5].buildings.size(), 6U);
                            EXPECT_EQ((*d.planets)[6].buildings, std::vector<int>(6, 0));
                        }},
        StartRepairCase{"NegativeStorage", [](AllData& d) { (*d.mothers)[0].storage = -1234; },
                        "Fixing negative storage...", 1,
                        [](const AllData& d) { EXPECT_EQ((*d.mothers)[0].storage, 1234); }},
        StartRepairCase{"OnlyTheMainPlanets",
                        [](AllData& d) {
                            (*d.planets)[0].units = 321;
                            // Leaves the five main planets. The 120 created records in the warning
                            // bring the total to the 125 objects of the real galaxy, so the text
                            // depends on the size of the map.
                            d.planets->resize(5);
                        },
                        "Fixing planets array... kept 5, created 120, dropped 0", 1,
                        [](const AllData& d) {
                            EXPECT_EQ(d.planets->size(), Worldmap::objects.size());
                            EXPECT_EQ((*d.planets)[0].units, 321);
                            // The last record has the id 124, which shows that the created records
                            // continue the numbering without a gap.
                            EXPECT_EQ(d.planets->back().id, static_cast<int>(d.planets->size()) - 1);
                        }}),
    [](const ::testing::TestParamInfo<StartRepairCase>& param_info) { return param_info.param.name; });

// A repair that cannot reach the disk (disk full) is played without a restart: restarting would load the
// same unrepaired profile and repair it again, without end. The next save that succeeds stores the repair.
TEST_F(ProfileStartTest, ARepairThatCannotBeSavedIsPlayedWithoutARestartAndSavedLater) {
    ASSERT_TRUE(Run());
    std::unique_ptr<AllData> data = Stored();
    ASSERT_NE(data, nullptr);
    data->elements = std::vector<int>{7};
    Store(*data);
    // Puts the damaged profile on the disk while writing still works, so that the unflushed
    // changes seen later come from the repair.
    ASSERT_TRUE(prefs_.Flush());

    // From here on, saving fails, but reading the store still works.
    prefs_.SetFlushFails(true);
    ASSERT_TRUE(Run());
    game_->ExpectLog(platform::LogLevel::Warning, "Fixing elemets array...");
    game_->ExpectLog(platform::LogLevel::Error, "Preferences: flush failed (simulated disk error)");
    game_->ExpectLog(platform::LogLevel::Error, "WriteDataString: ERROR Local save id: default_user_id");
    game_->ExpectLog(platform::LogLevel::Error,
                     "Base: the changed profile could not be saved; the game goes on without a restart");
    // A single warning shows that the profile was not loaded and repaired a second time.
    EXPECT_EQ(game_->CountLog("Fixing elemets array..."), 1);
    EXPECT_EQ(
        game_->CountLog("Base: the changed profile could not be saved; the game goes on without a restart"),
        1);
    EXPECT_EQ(Restarts(), 0);
    EXPECT_FALSE(Player::IsDataSaved());
    EXPECT_TRUE(prefs_.HasUnflushedChanges()) << "nothing reached the disk";
    // The game plays on with the repaired values although the disk still has the damaged ones.
    EXPECT_EQ(Player::GameData()->elements, (std::vector<int>{7, 0, 0, 0}));
    // Leaving the app is a moment when a restart could be requested. It must not be, because it
    // would discard the repair that exists only in memory.
    game_->engine.QueueAppEvent(platform::AppEvent::Pause);
    game_->engine.DeliverAppEvents();
    EXPECT_FALSE(Base::script->need_restart) << "an unsaved game is not restarted on resume";

    prefs_.SetFlushFails(false);
    // Makes the next save due, so that one frame is enough to run it.
    Player::TimeTillSaveMinus(100);
    game_->RunFrames(1);
    EXPECT_TRUE(Player::IsDataSaved());
    // The value in the store alone would prove little, since it could still be waiting for the
    // disk; this shows that it was written.
    EXPECT_FALSE(prefs_.HasUnflushedChanges());
    const std::unique_ptr<AllData> saved = Stored();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->elements, (std::vector<int>{7, 0, 0, 0}));
}

// Starts from keys of the old format and no profile. The conversion must run once and leave those
// keys in place.
TEST_F(ProfileStartTest, AnOldInstallationIsConvertedOnceAndKeepsItsOldKeys) {
    testing::WriteOldKeys(prefs_, codec_, "old_format_keys.json");
    ASSERT_TRUE(Run());
    EXPECT_EQ(game_->CountLog("Base:  Converting old format"), 1);
    EXPECT_EQ(game_->CountLog("Base: Data converted"), 1);
    EXPECT_EQ(game_->CountLog("Base:  First launch! Creating initial data..."), 0);
    EXPECT_EQ(game_->CountLog("Fixing asteroids array..."), 1);  // the old format had no asteroid slots
    game_->ExpectLog(platform::LogLevel::Warning, "Fixing asteroids array...");
    // The old installation had taken 1 of the 90 starting gold.
    game_->ExpectLog(platform::LogLevel::Warning, "Adding free gold: 89");
    EXPECT_EQ(Restarts(), 1);
    // The mark that keeps a later start from converting again.
    EXPECT_EQ(prefs_.GetInt("new_data_format"), 1);
    // The old score is stored as text and must stay as it was. The same number is expected in
    // mother 0 below; it does not fit into 32 bits.
    EXPECT_EQ(prefs_.GetString("p0Score"), "123456789012");

    const std::unique_ptr<AllData> data = Stored();
    ASSERT_NE(data, nullptr);
    // Asserted before its fields are read, since a profile can be without it.
    ASSERT_TRUE(data->boost);
    EXPECT_EQ(data->boost->id, 2);
    ASSERT_TRUE(data->extender);
    EXPECT_EQ(data->extender->permanent, 1);
    EXPECT_EQ(data->level, 7);
    EXPECT_EQ(data->prem_rocket, 1);
    EXPECT_EQ((*data->mothers)[0].score, 123456789012);
    EXPECT_EQ((*data->planets)[0].owner, -1);
    EXPECT_EQ((*data->transports)[0].to_id, 7);
    EXPECT_EQ(data->planets->size(), Worldmap::objects.size());

    // The old keys are still there, so this run shows that their presence alone does not start a
    // conversion.
    ASSERT_TRUE(Run());
    EXPECT_EQ(game_->CountLog("Base:  Converting old format"), 0);
    EXPECT_EQ(Restarts(), 0);
}

// The mark counts for more than the old keys: with the mark set and no profile stored, the old
// values are not taken over.
TEST_F(ProfileStartTest, AMarkedInstallationWithoutAProfileStartsANewGameInsteadOfConvertingAgain) {
    testing::WriteOldKeys(prefs_, codec_, "old_format_keys.json");
    prefs_.SetInt("new_data_format", 1);
    ASSERT_TRUE(Run());
    EXPECT_EQ(game_->CountLog("Base:  Converting old format"), 0);
    EXPECT_EQ(game_->CountLog("Base:  First launch! Creating initial data..."), 1);
    const std::unique_ptr<AllData> data = Stored();
    ASSERT_NE(data, nullptr);
    // A conversion would have brought the score 123456789012; 0 shows that the old keys were
    // ignored.
    EXPECT_EQ((*data->mothers)[0].score, 0);
}

// With no copy to fall back on, the player's game is moved aside under a dated key and a new one starts as if
// none were stored: a new game, or the old installation's conversion. The next start tells the player, once.
TEST_F(ProfileStartTest, AStoredProfileThatDoesNotReadAndHasNoCopyIsKeptAsideAndANewGameStarts) {
    // Cut off after a number, before the closing brace. The text is 43 characters long, so the
    // parser reports the missing brace at offset 43, its end.
    const std::string damaged = "{\"gameplay\":{\"str\":\"1.02:03:04\"},\"cur_g\":12";
    const struct {
        bool old_installation;
        const char* started_by;
    } cases[] = {{false, "Base:  First launch! Creating initial data..."},
                 {true, "Base:  Converting old format"}};
    for (const auto& item : cases) {
        // Both cases share one store, so it is emptied first; otherwise the text kept by the first
        // case would be counted in the second.
        prefs_.DeleteAll();
        ASSERT_TRUE(prefs_.Flush()) << "the copies of the earlier game go with it";
        if (item.old_installation) {
            testing::WriteOldKeys(prefs_, codec_, "old_format_keys.json");
        }
        // Written after the old keys, so the second case has both an old installation and an
        // unreadable profile.
        prefs_.SetString(kProfileKey, damaged);
        ASSERT_TRUE(Run()) << item.started_by;
        const std::vector<std::string> kept = ProfileBackup::Keys(prefs_);
        ASSERT_EQ(kept.size(), 1U);
        // The prefix ends before the seconds, because the exact second of the start is left open.
        const std::string dated = std::string("profile_backup.") + kProfileKey + ".2026-12-23T01:38:";
        // A search backwards from position 0 can match only at the beginning, so this tests for a
        // prefix.
        EXPECT_EQ(kept[0].rfind(dated, 0), 0U) << kept[0];
        EXPECT_EQ(prefs_.GetString(kept[0]), damaged) << "the player's text, byte for byte";
        game_->ExpectLog(
            platform::LogLevel::Error,
            "StringToGameData Exception: Missing a comma or '}' after an object member. at offset 43");
        game_->ExpectLog(platform::LogLevel::Error,
                         "Base: the stored profile could not be read; it is kept under '" + kept[0] +
                             "' and a new game starts");
        if (item.old_installation) {
            // The old format had no asteroid slots, and the old installation had taken 1 of the starting
            // gold.
            game_->ExpectLog(platform::LogLevel::Warning, "Fixing asteroids array...");
            game_->ExpectLog(platform::LogLevel::Warning, "Adding free gold: 89");
        }
        EXPECT_EQ(game_->CountLog("Base: the stored profile could not be read; it is kept under '" + kept[0] +
                                  "' and a new game starts"),
                  1);
        // The unreadable profile counts as none: without old keys a new game is created, with them
        // the conversion runs.
        EXPECT_EQ(game_->CountLog(item.started_by), 1);
        EXPECT_EQ(Restarts(), 1);
        const std::unique_ptr<AllData> data = Stored();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->valid, 1);
        // Tells the two ways of starting apart by their data: the converted score, or 0 for a new
        // game.
        EXPECT_EQ((*data->mothers)[0].score, item.old_installation ? 123456789012 : 0);
        // The window is open after the restart, so the notice has outlived it.
        EXPECT_TRUE(Base::script->Windows().EventWindow->ActiveSelf()) << "the player is told at the start";
        EXPECT_EQ(Base::script->Windows().EventWindowTitle->text, Localize("profile_kept_title"));
        EXPECT_EQ(Base::script->Windows().EventWindowText->text, Localize("profile_kept"));

        // The profile stored by now is readable, so this run must not move anything aside or show
        // the notice again.
        ASSERT_TRUE(Run());
        EXPECT_EQ(Restarts(), 0);
        EXPECT_EQ(game_->CountLogPrefix("Base: the stored profile could not be read"), 0);
        EXPECT_FALSE(Base::script->Windows().EventWindow->ActiveSelf()) << "told once";
        // The same single key as before: the kept text is neither removed nor copied again by a
        // later start.
        EXPECT_EQ(ProfileBackup::Keys(prefs_), kept);
        EXPECT_EQ(prefs_.GetString(kept[0]), damaged);
    }
}

}  // namespace
}  // namespace starhold
