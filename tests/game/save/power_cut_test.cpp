// Power cuts during saves: a run of saves of the real profile on the SQLite store is recorded write by write,
// and the disks that cuts at random moments leave (everything synced, plus none, all, a prefix or any subset
// of the writes not yet synced) all open with every acknowledged save, and the game starts on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/log/memory_log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"
#include "game/save/player.h"
#include "platform/services.h"
#include "support/game_harness.h"
#include "support/power_cut_run.h"

namespace starhold {
namespace {

namespace fs = std::filesystem;
using test_support::RunStart;

std::string FirstLaunchProfile() {
    testing_support::GameHarness game;
    game.http.SetFallback(testing_support::FakeReply::Text(testing_support::kServerTime));
    EXPECT_TRUE(game.BootUntilStarted());
    return game.prefs->GetString("default_user_id");
}

TEST(PowerCut, EveryDiskACutLeavesOpensWithEveryAcknowledgedSaveAndTheGameStarts) {
    const std::string profile = FirstLaunchProfile();
    ASSERT_GT(profile.size(), 20000U);
    test_support::ScratchDir dir;
    const struct {
        const char* name;
        RunStart start;
    } runs[] = {{"store made in the run", RunStart::Empty},
                {"first-version store upgraded in the run", RunStart::FirstVersion}};
    for (const auto& item : runs) {
        SCOPED_TRACE(item.name);
        engine::MemoryLog log;
        platform::Install({.log = &log});
        const test_support::RecordedRun run =
            test_support::RecordSaves(dir.Path() / "run", item.start, 10, profile);
        ASSERT_GT(run.ops.size(), 50U);
        const test_support::PowerCutReport report = test_support::CheckPowerCuts(run, 200, 20261224);
        platform::Install({});
        EXPECT_EQ(report.images, 200);
        EXPECT_EQ(report.corrupt, 0) << report.first_problem;
        EXPECT_EQ(report.lost, 0) << report.first_problem;
        EXPECT_EQ(report.not_started, 0) << report.first_problem;

        // A few of those disks through the whole game: it starts on the saved profile, never on a new one.
        std::mt19937 random(7);
        for (int image = 0; image < 3; ++image) {
            const size_t cut =
                std::uniform_int_distribution<size_t>(run.ops.size() / 2, run.ops.size())(random);
            test_support::WriteDisk(
                dir.Path() / "image",
                test_support::DiskAfterCut(run.ops, cut, test_support::CutKind::Subset, random, run.before));
            const int acknowledged = test_support::AcknowledgedBefore(run.ops, cut);
            engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(dir.Path() / "image"));
            testing_support::GameHarness game(store);
            game.http.SetFallback(testing_support::FakeReply::Text(testing_support::kServerTime));
            ASSERT_TRUE(game.BootUntilStarted()) << "cut " << cut;
            EXPECT_EQ(game.CountLog("Base:  First launch! Creating initial data..."), 0) << "cut " << cut;
            EXPECT_GE(Player::current_data->cur_g, 1000 + acknowledged) << "cut " << cut;
        }
    }
}

}  // namespace
}  // namespace starhold
