// The real game binary against the real companion server, its clock set back a day and forward again launch
// after launch against one store: the profile's time never runs backwards, so nothing is wiped, nothing is
// granted for a day that never was, and no timer grows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "game/save/game_save_data.h"
#include "game/save/profile_text.h"
#include "game/time/date_time.h"
#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;
using starhold::DateTime;
using starhold::TimeSpan;
using starhold::GameSaveData::AllData;
using testing_support::ChildProcess;

const std::string kSafe = "Canvas/SafeAreaPanel";
const std::string kMapBuy = kSafe + "/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2";
const std::string kManage = kSafe + "/WorldmapUI/Bottom/SelectedRoot/ManageButton";
const std::string kBoostTimer = kSafe + "/PlanetUI/PlanetHeader/ProductionLine/BoostIcon/BoostTimer";
const std::string kStarted = "wait-node Canvas/LoadingScreen_2 inactive 60\nseconds 1\n";
const std::string kBehind = "[warning] Profile time: the trusted time is ";

bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& l) { return StartsWith(l, prefix); });
    return found;
}

DateTime WallNow() {
    return DateTime::FromUnixSeconds(static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count()));
}

class ClockSetback : public testing::Test {
  protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("starhold-clock-setback-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(root_);
    }

    // (Re)starts the server with its clock `offset_s` from the real time.
    void StartServer(int offset_s) {
        server_.reset();
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            STARHOLD_SERVER_BIN, "--port", "0", "--clock-offset", std::to_string(offset_s)});
        const std::string prefix = "listening on 127.0.0.1:";
        const std::string line =
            server_->WaitForLine([&](const std::string& l) { return StartsWith(l, prefix); }, 10s);
        port_ = line.empty() ? 0 : std::stoi(line.substr(prefix.size()));
        ASSERT_GT(port_, 0);
    }

    // One launch with a script; its output lines. The launch ends by quitting, which saves.
    std::vector<std::string> Launch(const std::string& script) {
        const std::filesystem::path file = root_ / "scenario.txt";
        std::ofstream(file) << script << "log\nevent quit\n";
        ChildProcess game({STARHOLD_GAME_BIN, "--headless", "--seed", "7", "--data-dir",
                           (root_ / "data").string(), "--services-url",
                           "http://127.0.0.1:" + std::to_string(port_) + "/", "--script", file.string()});
        EXPECT_EQ(game.WaitForExit(120s), 0);
        return game.Lines();
    }

    std::unique_ptr<AllData> Stored() {
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(root_ / "data"));
        engine::RapidJsonCodec codec;
        auto read =
            starhold::GameSaveData::ProfileFromText(store.GetString(store.GetString("cur_user")), codec);
        EXPECT_NE(read.data, nullptr) << read.error;
        return std::move(read.data);
    }

    void Edit(const std::function<void(AllData&)>& change) {
        std::unique_ptr<AllData> data = Stored();
        ASSERT_NE(data, nullptr);
        change(*data);
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(root_ / "data"));
        engine::RapidJsonCodec codec;
        store.SetString(store.GetString("cur_user"), starhold::GameSaveData::ProfileToText(*data, codec));
        store.Flush();
    }

    std::filesystem::path root_;
    std::unique_ptr<ChildProcess> server_;
    int port_ = 0;
};

// Planet 0 with 12 huts, half its storage filled and an hour of double production left; then launches at
// server clocks 0, a day back, 0, a day back, 0.
TEST_F(ClockSetback, ADayBackAndForwardAgainGainsAndLosesNothing) {
    StartServer(0);
    Launch(kStarted + "tap " + kMapBuy + "\nseconds 1\n");  // a new game buys planet 0
    const DateTime start = WallNow();
    constexpr int64_t kStored = 3600;
    constexpr int64_t kMostPerSecond = 24;  // 12 per second, doubled by the boost; a full storage is 14400
    Edit([&](AllData& profile) {
        ASSERT_LT((*profile.planets)[0].owner, 0);
        (*profile.planets)[0].buildings[0] = 12;
        (*profile.mothers)[0].storage = kStored;
        (*profile.mothers)[0].s_update.SetTime(start);
        profile.boost.emplace();
        profile.boost->id = 2;
        profile.boost->end.SetTime(start + TimeSpan::FromHours(1));
    });
    int64_t storage = kStored;
    int boost_left_s = 3600;
    for (const int offset_s : {0, -86400, 0, -86400, 0}) {
        SCOPED_TRACE("server clock " + std::to_string(offset_s) + " s");
        StartServer(offset_s);
        const std::vector<std::string> lines =
            Launch(kStarted + "tap " + kManage + "\nseconds 2\ntext " + kBoostTimer + "\n");
        const auto data = Stored();
        ASSERT_NE(data, nullptr);
        EXPECT_GE((*data->mothers)[0].storage, storage) << "nothing is wiped";
        storage = (*data->mothers)[0].storage;
        // Under an hour left, "Mm Ss", and never more than at the launch before.
        const std::vector<std::string> timer = WithPrefix(lines, kBoostTimer + "=");
        ASSERT_EQ(timer.size(), 1U);
        int minutes = 0;
        int seconds = 0;
        ASSERT_EQ(std::sscanf(timer[0].c_str() + kBoostTimer.size() + 1, "%dm %ds", &minutes, &seconds), 2)
            << timer[0];
        EXPECT_LE(minutes * 60 + seconds, boost_left_s) << timer[0];
        boost_left_s = minutes * 60 + seconds;
        // The only warning says the clock was behind, and only when it was.
        const std::vector<std::string> warnings = WithPrefix(lines, "[warning]");
        const std::vector<std::string> errors = WithPrefix(lines, "[error]");
        EXPECT_EQ(WithPrefix(lines, kBehind).size(), offset_s < 0 ? 1U : 0U);
        EXPECT_EQ(warnings.size(), WithPrefix(lines, kBehind).size()) << warnings.front();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    const auto data = Stored();
    ASSERT_NE(data, nullptr);
    const double profile_s = (data->latest_time.Time() - start).TotalSeconds();
    EXPECT_LT(profile_s, 120.0) << "the profile's time went on by the time played, not by a day";
    EXPECT_LE(storage, kStored + kMostPerSecond * static_cast<int64_t>(profile_s + 1.0));
}

}  // namespace
