// The profile store against the in-memory preference store and the real JSON codec: saves, loads, the
// failure paths (each logs its line and writes nothing), play time, the profile id and the autosave counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "engine/log/memory_log.h"
#include "engine/prefs/memory_preference_store.h"
#include "game/save/player.h"
#include "game/save/profile_text.h"
#include "game/time/time_client.h"
#include "platform/services.h"
#include "profile_fixture.h"
#include "support/services_scope.h"

namespace starhold {
namespace {

using GameSaveData::AllData;
using platform::LogLevel;

// The id used when none is stored, and also the key under which that player's profile text is
// kept.
constexpr const char* kId = "default_user_id";

// One expected log entry. The defaulted comparison lets a whole vector be checked at once, so
// order, level and wording all count, and so does any extra line.
struct Line {
    LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a readable entry when a
// comparison fails.
void PrintTo(const Line& line, std::ostream* out) {
    *out << engine::MemoryLog::LevelName(line.level) << ": " << line.text;
}

Line Info(std::string text) {
    return {LogLevel::Info, std::move(text)};
}
Line Error(std::string text) {
    return {LogLevel::Error, std::move(text)};
}

// Player and TimeClient keep their state in statics, which would leak from one test into the next,
// so they are reset both before and after each test.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services_.emplace(platform::Services{.log = &log_, .prefs = &prefs_, .json = &codec_});
        Player::ResetStatics();
        TimeClient::ResetStatics();
        // The clock stands at zero, so the trusted time is exactly recent_date.
        TimeClient::last_updated = 0.0F;
        TimeClient::recent_date = testing::FixtureNow();
    }
    // The statics are reset while the services are still in place; the services go last.
    void TearDown() override {
        Player::ResetStatics();
        TimeClient::ResetStatics();
        services_.reset();
    }

    // With the clock held at zero, moving recent_date is the only way the trusted time changes. A
    // negative value moves it backwards.
    static void AdvanceTrustedTime(double seconds) {
        TimeClient::recent_date = TimeClient::recent_date + TimeSpan::FromSeconds(seconds);
    }
    std::vector<Line> Lines() const {
        std::vector<Line> lines;
        for (const engine::LogLine& line : log_.Lines()) {
            lines.push_back({line.level, line.text});
        }
        return lines;
    }
    // Uses the same codec that the services hand to Player, so the result can be compared directly
    // with the stored text.
    std::string Text(const AllData& data) { return GameSaveData::ProfileToText(data, codec_); }

    engine::MemoryLog log_;
    engine::MemoryPreferenceStore prefs_;
    engine::RapidJsonCodec codec_;
    // Declared last and therefore destroyed first, while the log, store and codec it points to
    // still exist. It is optional so that SetUp can fill it and TearDown can empty it.
    std::optional<testing_support::ServicesScope> services_;
};

TEST_F(PlayerTest, SavedProfileLoadsBackAfterARestart) {
    // With the id already stored, the line about falling back to the default id stays out of the
    // expected log.
    prefs_.SetString("cur_user", kId);
    Player::SetGameData(testing::SmallProfile());
    EXPECT_TRUE(Player::IsDataLoaded());
    EXPECT_FALSE(Player::IsDataSaved());
    EXPECT_TRUE(Player::HasNewData());
    // Any value other than 100 would do; it lets the check below show that the write reset the
    // counter.
    Player::time_till_autosave = 3.0F;

    Player::SaveCurrentData();
    EXPECT_EQ(Lines(), (std::vector<Line>{Info("SaveCurrentData..."),
                                          Info("WriteDataString: Write Local OK! id=default_user_id")}));
    const std::string stored = prefs_.GetString(kId);
    EXPECT_EQ(stored, Text(*Player::current_data));
    EXPECT_EQ(prefs_.FlushCount(), 1);
    EXPECT_FALSE(prefs_.HasUnflushedChanges());
    EXPECT_TRUE(Player::IsDataSaved());
    EXPECT_TRUE(Player::NeedCloudSave);
    EXPECT_EQ(Player::time_till_autosave, 100.0F);

    // A new run: only the preference store is left.
    Player::ResetStatics();
    log_.Clear();
    Player::LoadCurrentData();
    EXPECT_EQ(Lines(), std::vector<Line>{Info("Loaded data. Last used game VERSION = 1.4.2")});
    ASSERT_NE(Player::GameData(), nullptr);
    // Turning the loaded data back into text must give the stored text again, which covers all the
    // fields the text carries without listing them.
    EXPECT_EQ(Text(*Player::GameData()), stored);
    EXPECT_TRUE(Player::IsDataLoaded());
    EXPECT_TRUE(Player::IsDataSaved());
    EXPECT_TRUE(Player::NeedCloudSave);
    EXPECT_TRUE(Player::HasNewData());
    EXPECT_TRUE(Player::isLoadedAndValid());
}

TEST_F(PlayerTest, LoadingWithNothingStoredFindsNoDataButCountsAsLoaded) {
    prefs_.SetString("cur_user", kId);
    Player::LoadCurrentData();
    EXPECT_EQ(Player::GameData(), nullptr);
    // Loaded means that a load was carried out, not that it found something; HasNewData and the
    // null data tell the two apart.
    EXPECT_TRUE(Player::IsDataLoaded());
    EXPECT_FALSE(Player::HasNewData());
    EXPECT_TRUE(log_.Lines().empty());
    // Validation logs its own error on null data, so this call has to come after the check that
    // loading logged nothing.
    EXPECT_FALSE(Player::isLoadedAndValid());
    EXPECT_EQ(Lines(), std::vector<Line>{Error("ValidateData: Bad data: data is null")});
}

// Starts from the valid small profile and applies one edit, so a case fails for that edit alone.
// The log lines below show its three planets and two mothers.
std::unique_ptr<AllData> Profile(const std::function<void(AllData&)>& edit) {
    std::unique_ptr<AllData> data = testing::SmallProfile();
    edit(*data);
    return data;
}

struct RefusedCase {
    const char* name;
    std::string stored;  // the profile text in the store before the attempt
    // Runs inside the test body, after the id and the stored text are in place, not when the table
    // is built.
    std::function<void()> attempt;
    std::vector<Line> lines;
};

class PlayerRefusesTest : public PlayerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PlayerRefusesTest, LogsWhyAndLeavesTheStoredTextAlone) {
    prefs_.SetString("cur_user", kId);
    prefs_.SetString(kId, GetParam().stored);
    GetParam().attempt();
    EXPECT_EQ(Lines(), GetParam().lines);
    EXPECT_EQ(prefs_.GetString(kId), GetParam().stored);
    // Equal text alone could also mean the same text was written again; a flush count of zero
    // shows that no write was completed.
    EXPECT_EQ(prefs_.FlushCount(), 0);
}

// Must be defined above the table, since objects at namespace scope in one file are initialised in
// order and the cases copy it. It is only compared as text, so it need not be a complete profile.
const std::string kPrevious = R"({"valid":1,"cur_g":12})";

// The log depends on the way in: SaveCurrentData adds its own line after the validation error,
// SaveDataAsNew stops at the validation error, and Save ends with the error of WriteDataString. A
// cleared list is reported as [0], an absent one as none.
const RefusedCase kRefusedCases[] = {
    {"NothingLoaded",
     kPrevious,
     [] { Player::SaveCurrentData(); },
     {Info("Validate data: IsDataLoaded == false"), Info("SaveCurrentData ERROR! Data not valid")}},
    {"NullDataSaved", kPrevious, [] { Player::Save(nullptr); }, {Error("save: game data is null")}},
    {"NullDataSavedAsNew",
     kPrevious,
     [] { Player::SaveDataAsNew(); },
     {Error("ValidateData: Bad data: data is null")}},
    {"NotValid",
     kPrevious,
     [] {
         Player::SetGameData(Profile([](AllData& d) { d.valid = 0; }));
         Player::SaveCurrentData();
     },
     {Error("ValidateData: Bad data: valid=0 planets=[3] mothers=[2]"),
      Info("SaveCurrentData ERROR! Data not valid")}},
    {"EmptyPlanets",
     kPrevious,
     [] {
         Player::SetGameData(Profile([](AllData& d) { d.planets->clear(); }));
         Player::SaveDataAsNew();
     },
     {Error("ValidateData: Bad data: valid=1 planets=[0] mothers=[2]")}},
    {"NoMothers",
     kPrevious,
     [] {
         Player::SetGameData(Profile([](AllData& d) { d.mothers.reset(); }));
         Player::SaveCurrentData();
     },
     {Error("ValidateData: Bad data: valid=1 planets=[3] mothers=none"),
      Info("SaveCurrentData ERROR! Data not valid")}},
    {"InvalidDataSavedDirectly",
     kPrevious,
     [] {
         // Save takes a plain pointer, so the profile stays owned here and lives until the attempt
         // is over.
         std::unique_ptr<AllData> data = Profile([](AllData& d) { d.mothers->clear(); });
         Player::Save(data.get());
     },
     {Error("ValidateData: Bad data: valid=1 planets=[3] mothers=[0]"),
      Error("WriteDataString: ERROR Local save id: default_user_id")}},
    {"EmptyTextWritten",
     kPrevious,
     [] { Player::WriteDataString(""); },
     {Error("WriteDataString: ERROR Local save id: default_user_id")}},
    {"MalformedStoredText",
     R"({"cur_g":)",
     [] {
         // The stored text is nine characters long and ends where a value should begin, hence
         // offset 9. The load still counts as done, with null data.
         Player::LoadCurrentData();
         EXPECT_EQ(Player::GameData(), nullptr);
         EXPECT_TRUE(Player::IsDataLoaded());
     },
     {Error("StringToGameData Exception: Invalid value. at offset 9")}},
};

// The name of each case becomes part of the test name, so it must be unique and made of plain
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Attempts, PlayerRefusesTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PlayerTest, AFlushTheDiskRefusesLeavesTheProfileUnsaved) {
    prefs_.SetString("cur_user", kId);
    prefs_.SetFlushFails(true);
    Player::SetGameData(testing::SmallProfile());
    Player::time_till_autosave = 3.0F;
    Player::SaveCurrentData();
    // The store logs the disk's refusal itself, between the two lines of the profile store.
    const std::vector<Line> lines = Lines();
    // Must stop the test if it fails, because front and back are undefined on an empty vector.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines.front(), Info("SaveCurrentData..."));
    EXPECT_EQ(lines.back(), Error("WriteDataString: ERROR Local save id: default_user_id"));
    // A failed flush must leave everything as if no save had happened: still unsaved, nothing for
    // the cloud, and the counter at 3 instead of 100, so the next autosave is not put off.
    EXPECT_FALSE(Player::IsDataSaved());
    EXPECT_FALSE(Player::NeedCloudSave);
    EXPECT_EQ(Player::time_till_autosave, 3.0F);
}

TEST_F(PlayerTest, PlayTimeCountsOnlyTheTrustedTimeBetweenSaves) {
    prefs_.SetString("cur_user", kId);
    Player::SetGameData(Profile([](AllData& d) { d.gameplay.SetTime({}); }));
    struct Step {
        double advance_seconds;  // trusted time passing before the save
        const char* play_time;
    };
    // Each step adds to the one before: 5 + 0.25 + 0 gives 5.25 s, the step back by 10 leaves it
    // there, and the last second makes 6.25.
    const Step steps[] = {
        {3600.0, "00:00:00"},  // before the clock connected nothing counts
        {5.0, "00:00:05"},           {0.25, "00:00:05.2500000"}, {0.0, "00:00:05.2500000"},
        {-10.0, "00:00:05.2500000"},  // a new server time behind the last one takes nothing away
        {1.0, "00:00:06.2500000"},
    };
    bool first = true;
    for (const Step& step : steps) {
        AdvanceTrustedTime(step.advance_seconds);
        if (first) {
            // An empty mark stands for a clock that has not connected. The first save therefore
            // counts none of the 3600 s and only sets the mark.
            Player::play_time_updated.reset();
            first = false;
        }
        Player::SaveCurrentData();
        EXPECT_EQ(Player::GameData()->gameplay.str, step.play_time);
        // The mark moves to the current time with each save, even backwards. Without that, the
        // last step would be measured from the old, later mark and its second would be lost.
        EXPECT_EQ(Player::play_time_updated, TimeClient::GetCurrentTime());
    }
    EXPECT_NE(prefs_.GetString(kId).find(R"("gameplay":{"str":"00:00:06.2500000")"), std::string::npos);
}

TEST_F(PlayerTest, PlayTimeHoldsAtItsLargestInsteadOfWrapping) {
    prefs_.SetString("cur_user", kId);
    Player::SetGameData(Profile([](AllData& /*d*/) {}));
    const Line held = {
        LogLevel::Warning,
        "Player: the play time is at its largest (10675199.02:48:05.4775807); the time since is "
        "not counted"};
    struct Case {
        const char* stored;
        const char* saved;  // after 20 s of play
        bool held;
    };
    // The largest value is the top of a signed 64-bit count of 100 ns ticks. 20 s added to
    // ...47:45.4775808 would end one tick above it and is held; one tick less lands exactly on it
    // without a warning. The smallest value simply moves up by 20 s.
    const Case cases[] = {
        {"10675199.02:48:05.4775807", "10675199.02:48:05.4775807", true},
        {"10675199.02:47:45.4775808", "10675199.02:48:05.4775807", true},  // one tick too many
        {"10675199.02:47:45.4775807", "10675199.02:48:05.4775807", false},
        {"-10675199.02:48:05.4775808", "-10675199.02:47:45.4775808", false},
    };
    for (const Case& c : cases) {
        Player::GameData()->gameplay.str = c.stored;
        // Sets the mark to the present before the time moves on, so exactly 20 s lie between it
        // and the save.
        Player::play_time_updated = TimeClient::GetCurrentTime();
        AdvanceTrustedTime(20.0);
        // Cleared for each case, so the count below sees only this save's warning.
        log_.Clear();
        Player::SaveCurrentData();
        EXPECT_EQ(Player::GameData()->gameplay.str, c.saved) << c.stored;
        const std::vector<Line> lines = Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), held), c.held ? 1 : 0) << c.stored;
    }
}

TEST_F(PlayerTest, AMissingIdBecomesTheDefaultAndIsStored) {
    EXPECT_EQ(Player::Id(), kId);
    EXPECT_EQ(prefs_.GetString("cur_user"), kId);
    // The second call finds the stored id, which is why the log below holds the fallback line only
    // once.
    EXPECT_EQ(Player::Id(), kId);
    EXPECT_EQ(Lines(), std::vector<Line>{Info("Id: No id! Using default: default_user_id")});
}

TEST_F(PlayerTest, SwitchingThePlayerDropsTheDataAndSavesUnderTheNewId) {
    prefs_.SetString("cur_user", kId);
    Player::SetGameData(testing::SmallProfile());
    Player::SetPlayer("g_42");
    EXPECT_EQ(Lines(), std::vector<Line>{Info("SetPlayer: was id:default_user_id, new id:g_42")});
    EXPECT_EQ(Player::GameData(), nullptr);
    EXPECT_FALSE(Player::IsDataLoaded());
    EXPECT_EQ(Player::Id(), "g_42");

    Player::SetGameData(testing::SmallProfile());
    Player::SaveCurrentData();
    EXPECT_FALSE(prefs_.GetString("g_42").empty());
    // Switching drops the old player's unsaved profile without writing it, so the old id never
    // gets a key.
    EXPECT_FALSE(prefs_.HasKey(kId));
}

TEST_F(PlayerTest, AutosaveCounterResetsOnWritesAndLoadsAndCountsDownByMagnitude) {
    prefs_.SetString("cur_user", kId);
    Player::TimeTillSaveReset();
    EXPECT_EQ(Player::time_till_autosave, 100.0F);
    // The sign is ignored: 100 - 30 - 30 leaves 40. The 100 taken off further down brings it to
    // -60, and zero or less means a save is due.
    Player::TimeTillSaveMinus(30.0F);
    Player::TimeTillSaveMinus(-30.0F);
    EXPECT_EQ(Player::time_till_autosave, 40.0F);
    Player::TimeTillSaveMinus(100.0F);  // a save on the next frame
    EXPECT_LE(Player::time_till_autosave, 0.0F);
    // Writing text directly resets the counter too, not only a full save. The load below then
    // reads this same short text and resets it once more.
    Player::WriteDataString(R"({"valid":1})");
    EXPECT_EQ(Player::time_till_autosave, 100.0F);
    Player::TimeTillSaveMinus(100.0F);
    Player::LoadCurrentData();
    EXPECT_EQ(Player::time_till_autosave, 100.0F);
}

}  // namespace
}  // namespace starhold
