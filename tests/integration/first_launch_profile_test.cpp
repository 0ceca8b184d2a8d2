// The real game binary against the real companion server: a first launch stores a complete profile in the
// SQLite store and restarts once; the second launch repairs nothing and starts. A stored profile that does
// not read is kept aside on disk and a new game starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "game/save/game_save_data.h"
#include "game/save/profile_text.h"
#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

constexpr int kMainPlanets = 5;
constexpr int kColonies = 120;
constexpr int kNebulas = 6;

bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return StartsWith(l, prefix); }));
}

class FirstLaunchProfile : public testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("starhold-profile-it-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        server_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{STARHOLD_SERVER_BIN, "--port", "0"});
        const std::string prefix = "listening on 127.0.0.1:";
        const std::string line =
            server_->WaitForLine([&](const std::string& l) { return StartsWith(l, prefix); }, 10s);
        port_ = line.empty() ? 0 : std::stoi(line.substr(prefix.size()));
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(root_);
    }

    // One launch of the game for 20 s of game time; its log lines.
    std::vector<std::string> Launch() {
        const std::filesystem::path script = root_ / "scenario.txt";
        std::ofstream(script) << "seconds 20\nlog\n";
        ChildProcess game({STARHOLD_GAME_BIN, "--headless", "--data-dir", (root_ / "data").string(),
                           "--services-url", "http://127.0.0.1:" + std::to_string(port_) + "/", "--script",
                           script.string()});
        EXPECT_EQ(game.WaitForExit(60s), 0);
        return game.Lines();
    }

    // The profile as the store on disk holds it.
    std::unique_ptr<starhold::GameSaveData::AllData> StoredProfile() {
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(root_ / "data"));
        engine::RapidJsonCodec codec;
        starhold::GameSaveData::ProfileReadResult read =
            starhold::GameSaveData::ProfileFromText(store.GetString(store.GetString("cur_user")), codec);
        EXPECT_NE(read.data, nullptr) << read.error;
        return std::move(read.data);
    }

    std::filesystem::path root_;
    std::unique_ptr<ChildProcess> server_;
    int port_ = 0;
};

TEST_F(FirstLaunchProfile, TheFirstLaunchStoresACompleteProfileAndTheSecondRepairsNothing) {
    ASSERT_GT(port_, 0);
    const std::vector<std::string> first = Launch();
    EXPECT_EQ(Count(first, "[info] Base:  First launch! Creating initial data..."), 1);
    EXPECT_EQ(Count(first, "[info] RESTARTING!"), 1);
    EXPECT_EQ(Count(first, "[info] LoadMainPlanets end."), 1);

    const auto data = StoredProfile();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->valid, 1);
    ASSERT_TRUE(data->planets && data->nebulas && data->mothers && data->civilizations);
    ASSERT_EQ(data->planets->size(), static_cast<size_t>(kMainPlanets + kColonies));
    for (size_t k = 0; k < data->planets->size(); ++k) {
        EXPECT_EQ((*data->planets)[k].id, static_cast<int>(k));
    }
    ASSERT_EQ(data->nebulas->size(), static_cast<size_t>(kNebulas));
    EXPECT_EQ(data->nebulas->front().id, 1000);
    EXPECT_EQ(data->mothers->size(), 5U);
    EXPECT_EQ(data->civilizations->size(), 30U);
    ASSERT_TRUE(data->transports && data->asteroids);
    ASSERT_EQ(data->transports->size(), 8U);
    ASSERT_EQ(data->asteroids->size(), 5U);
    for (const auto& slot : *data->transports) {
        EXPECT_EQ(slot.id, -1);
    }
    for (const auto& slot : *data->asteroids) {
        EXPECT_EQ(slot.id, -1);
    }

    const std::vector<std::string> second = Launch();
    EXPECT_EQ(Count(second, "[warning] Fixing"), 0);
    EXPECT_EQ(Count(second, "[info] RESTARTING!"), 0);
    EXPECT_EQ(Count(second, "[info] Base:  First launch!"), 0);
    EXPECT_EQ(Count(second, "[info] LoadMainPlanets end."), 1);
}

// A stored profile that does not read is moved aside in the store on disk, and a new game starts.
TEST_F(FirstLaunchProfile, AStoredProfileThatDoesNotReadIsKeptAsideAndANewGameStarts) {
    ASSERT_GT(port_, 0);
    Launch();
    const std::string damaged = "{\"gameplay\":{\"str\":\"1.02:03:04\"},\"cur_g\":12";
    {
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(root_ / "data"));
        store.SetString(store.GetString("cur_user"), damaged);
        ASSERT_TRUE(store.Flush());
    }
    const std::vector<std::string> second = Launch();
    EXPECT_EQ(Count(second,
                    "[error] Base: the stored profile could not be read; it is kept under "
                    "'profile_backup.default_user_id."),
              1);
    EXPECT_EQ(Count(second, "[info] Base:  First launch! Creating initial data..."), 1);
    EXPECT_EQ(Count(second, "[info] RESTARTING!"), 1);
    EXPECT_EQ(Count(second, "[info] Base: telling the player the old profile is kept under "), 1);
    EXPECT_EQ(Count(second, "[info] LoadMainPlanets end."), 1);
    const auto data = StoredProfile();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->valid, 1);
    {
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(root_ / "data"));
        const std::string keys = store.GetString("profile_backups");
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(std::count(keys.begin(), keys.end(), '\n'), 1);
        EXPECT_EQ(store.GetString(keys.substr(0, keys.find('\n'))), damaged);
    }

    const std::vector<std::string> third = Launch();
    EXPECT_EQ(Count(third, "[error]"), 0);
    EXPECT_EQ(Count(third, "[info] RESTARTING!"), 0);
    EXPECT_EQ(Count(third, "[info] Base: telling the player"), 0);
}

}  // namespace
