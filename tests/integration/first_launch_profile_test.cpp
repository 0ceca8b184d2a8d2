// The real game binary against the real companion server: a first launch stores a complete profile in the
// SQLite store and restarts once; the second launch repairs nothing and starts. A stored profile that is
// damaged or does not read comes back from its copies or is kept aside for a new game, a store file lost
// beside its log comes back from the copies, and a store that cannot be used is never written over; each time
// the player is told.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/raw_sqlite.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"
#include "game/save/game_save_data.h"
#include "game/save/profile_text.h"
#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

constexpr int kMainPlanets = 5;
constexpr int kColonies = 120;
constexpr int kNebulas = 6;
constexpr int kMarkGold = 4321;

bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return StartsWith(l, prefix); }));
}

class FirstLaunchProfile : public testing::Test {
  public:  // the cases' lambdas reach the helpers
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

    std::vector<std::string> GameCommand(const std::string& script_text, bool unprivileged = false) {
        const std::filesystem::path script = root_ / "scenario.txt";
        std::ofstream(script) << script_text;
        std::vector<std::string> command;
        if (unprivileged && geteuid() == 0) {
            // Permissions bind only users other than root: the game runs as nobody.
            command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        }
        for (const std::string& arg :
             {std::string(STARHOLD_GAME_BIN), std::string("--headless"), std::string("--data-dir"),
              (root_ / "data").string(), std::string("--services-url"),
              "http://127.0.0.1:" + std::to_string(port_) + "/", std::string("--script"), script.string()}) {
            command.push_back(arg);
        }
        return command;
    }
    // One launch of the game for 20 s of game time; its log lines.
    std::vector<std::string> Launch(bool unprivileged = false) {
        ChildProcess game(GameCommand("seconds 20\nlog\n", unprivileged));
        EXPECT_EQ(game.WaitForExit(60s), 0);
        return game.Lines();
    }
    // A launch that saves on a pause and is killed right after: its last saves stay in the store's log.
    void LaunchSaveAndKill() {
        ChildProcess game(GameCommand("seconds 5\nevent pause\nlog\nseconds 600\n"));
        const std::string saved = game.WaitForLine(
            [](const std::string& l) { return StartsWith(l, "[info] WriteDataString: Write Local OK!"); },
            60s);
        ASSERT_FALSE(saved.empty());
        game.Signal(SIGKILL);
        game.WaitForExit(10s);
    }
    std::filesystem::path StoreFile() const { return engine::SqlitePreferenceStore::FileIn(root_ / "data"); }
    void RemoveCopies() const {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(engine::SqlitePreferenceStore::CopiesFileOf(StoreFile()).string() +
                                    suffix);
        }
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

struct ProfileCase {
    const char* name;
    void (*damage)(FirstLaunchProfile&);  // after a first launch, with no game running
    bool restored;                        // the saved game comes back (else a new game starts)
};

void PrintTo(const ProfileCase& item, std::ostream* out) {
    *out << item.name;
}

void SetTypeTag(FirstLaunchProfile& test, int tag) {
    test_support::RawQuery(test.StoreFile(), "UPDATE prefs SET type = " + std::to_string(tag) +
                                                 " WHERE key = 'default_user_id'");
}

void WriteUnreadable(FirstLaunchProfile& test) {
    engine::SqlitePreferenceStore store(test.StoreFile());
    store.SetString(store.GetString("cur_user"), "{\"gameplay\":{\"str\":\"1.02:03:04\"},\"cur_g\":12");
    ASSERT_TRUE(store.Flush());
}

class DamagedProfile : public FirstLaunchProfile, public testing::WithParamInterface<ProfileCase> {};

// A stored profile that is damaged (one byte of its row's type tag), does not read, or is lost with the store
// file beside its log: the saved game comes back from its copies, or is kept aside for a new game when there
// are none, and the player is told on the next start. The start after that is quiet.
TEST_P(DamagedProfile, ComesBackFromItsCopiesOrIsKeptAsideAndThePlayerIsTold) {
    ASSERT_GT(port_, 0);
    Launch();
    {
        // A mark of this player's game: gold that a new game does not have.
        auto marked = StoredProfile();
        ASSERT_NE(marked, nullptr);
        marked->cur_g = kMarkGold;
        engine::SqlitePreferenceStore store(StoreFile());
        engine::RapidJsonCodec codec;
        store.SetString(store.GetString("cur_user"), starhold::GameSaveData::ProfileToText(*marked, codec));
        ASSERT_TRUE(store.Flush());
    }
    GetParam().damage(*this);

    const std::vector<std::string> second = Launch();
    EXPECT_EQ(Count(second, "[info] LoadMainPlanets end."), 1) << "the game starts";
    EXPECT_EQ(Count(second, "[info] Base:  First launch! Creating initial data..."),
              GetParam().restored ? 0 : 1);
    EXPECT_EQ(Count(second, GetParam().restored ? "[info] Base: telling the player: Your game was restored"
                                                : "[info] Base: telling the player: Your old game is kept"),
              1);
    const auto data = StoredProfile();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->valid, 1);
    EXPECT_EQ(data->cur_g == kMarkGold, GetParam().restored);

    const std::vector<std::string> third = Launch();
    EXPECT_EQ(Count(third, "[error]"), 0);
    EXPECT_EQ(Count(third, "[info] RESTARTING!"), 0);
    EXPECT_EQ(Count(third, "[info] Base: telling the player"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedProfile,
    testing::Values(ProfileCase{"TypeTag0", [](FirstLaunchProfile& test) { SetTypeTag(test, 0); }, true},
                    ProfileCase{"TypeTag3", [](FirstLaunchProfile& test) { SetTypeTag(test, 3); }, true},
                    ProfileCase{"TypeTag99", [](FirstLaunchProfile& test) { SetTypeTag(test, 99); }, true},
                    ProfileCase{"TypeTag99WithoutCopies",
                                [](FirstLaunchProfile& test) {
                                    SetTypeTag(test, 99);
                                    test.RemoveCopies();
                                },
                                false},
                    ProfileCase{"TextThatDoesNotRead", WriteUnreadable, true},
                    ProfileCase{"TextThatDoesNotReadWithoutCopies",
                                [](FirstLaunchProfile& test) {
                                    WriteUnreadable(test);
                                    test.RemoveCopies();
                                },
                                false},
                    ProfileCase{"StoreFileEmptiedBesideItsLog",
                                [](FirstLaunchProfile& test) {
                                    test.LaunchSaveAndKill();
                                    ASSERT_TRUE(std::filesystem::exists(test.StoreFile().string() + "-wal"));
                                    std::filesystem::resize_file(test.StoreFile(), 0);
                                },
                                true},
                    ProfileCase{"StoreFileCutToOneByteBesideItsLog",
                                [](FirstLaunchProfile& test) {
                                    test.LaunchSaveAndKill();
                                    test_support::WriteBytes(test.StoreFile(), "S");
                                },
                                true},
                    ProfileCase{"StoreFileDeletedBesideItsLog",
                                [](FirstLaunchProfile& test) {
                                    test.LaunchSaveAndKill();
                                    std::filesystem::remove(test.StoreFile());
                                },
                                true},
                    ProfileCase{"StoreFileEmptiedBesideItsLogWithoutCopies",
                                [](FirstLaunchProfile& test) {
                                    test.LaunchSaveAndKill();
                                    std::filesystem::resize_file(test.StoreFile(), 0);
                                    test.RemoveCopies();
                                },
                                false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct UnusableStore {
    const char* name;
    std::function<void(const std::filesystem::path& file)> block;  // makes the store file unusable
    bool unprivileged;                                             // run the game as nobody
};

// Whatever keeps the store from being used, the game starts, says so, and leaves the saved game as it was.
TEST_F(FirstLaunchProfile, AStoreThatCannotBeUsedIsToldAndNeverWrittenOver) {
    ASSERT_GT(port_, 0);
    const UnusableStore cases[] = {
        {"a folder in its place",
         [](const std::filesystem::path& f) { std::filesystem::create_directories(f); }, false},
        {"a pipe in its place", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         false},
        {"a link to a missing file",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink(f.string() + ".gone", f); },
         false},
        {"a folder that may not be written",
         [](const std::filesystem::path& f) {
             std::filesystem::permissions(f.parent_path(), std::filesystem::perms(0555));
         },
         true},
        {"a file that may not be read",
         [](const std::filesystem::path& f) {
             std::filesystem::permissions(f, std::filesystem::perms::none);
             std::filesystem::permissions(f.parent_path(), std::filesystem::perms(0755));
         },
         true},
    };
    for (const UnusableStore& item : cases) {
        SCOPED_TRACE(item.name);
        std::filesystem::permissions(root_, std::filesystem::perms(0755));
        std::filesystem::remove_all(root_ / "data");
        std::filesystem::create_directories(root_ / "data");
        Launch();
        const bool keeps_file = item.unprivileged;
        if (!keeps_file) {
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(StoreFile().string() + suffix);
            }
        }
        const std::string before = keeps_file ? test_support::ReadBytes(StoreFile()) : std::string();
        item.block(StoreFile());

        const std::vector<std::string> lines = Launch(item.unprivileged);
        EXPECT_EQ(Count(lines, "[error] Base: the save file cannot be used"), 1);
        EXPECT_EQ(Count(lines, "[info] Base: telling the player that progress is not saved"), 1);
        EXPECT_EQ(Count(lines, "[info] LoadMainPlanets end."), 1) << "the player is not stuck";
        EXPECT_EQ(Count(lines, "[info] RESTARTING!"), 0);
        std::filesystem::permissions(root_ / "data", std::filesystem::perms(0755));
        if (keeps_file) {
            std::filesystem::permissions(StoreFile(), std::filesystem::perms(0644));
            EXPECT_EQ(test_support::ReadBytes(StoreFile()), before) << "the saved game is untouched";
        }
        std::filesystem::remove_all(root_ / "data");
    }
}

}  // namespace
