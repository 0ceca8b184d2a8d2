// A player's first minutes replayed by scenario scripts on the real game binary against the real companion
// server: buying the first planet, tapping, building, the storage filling while the game is closed, bubbles
// popped by a swipe, buying the next planet, science connections, and a hand-edited profile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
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
using starhold::GameSaveData::AllData;
using testing_support::ChildProcess;

const std::string kSafe = "Canvas/SafeAreaPanel";
const std::string kMapBuy = kSafe + "/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2";
const std::string kManage = kSafe + "/WorldmapUI/Bottom/SelectedRoot/ManageButton";
const std::string kPlanetUI = kSafe + "/PlanetUI";
const std::string kScore = kPlanetUI + "/PlanetHeader/Score/ScoreText";
const std::string kStoragePercent = kPlanetUI + "/PlanetHeader/StorageBar/StorageSlider/Percent";
const std::string kRight = kPlanetUI + "/PlanetHeader/PlanetRightButton";
const std::string kPlanetBuy = kPlanetUI + "/PlanetBuyButton";
const std::string kHint = kPlanetUI + "/BuildButtons/FirstBuildingHint";
const std::string kEvent = kSafe + "/EventWindow";
const std::string kGold = kSafe + "/StatsPanel/GoldButton/GoldText";
const std::string kBubbles = kSafe + "/Bubbles/_bubbles_root00";
const std::string kShop = kSafe + "/ShopPanel";
const std::string kShopItem = kShop + "/ItemsPage/ItemsList/Content/Item";
const std::string kBoostTimer = kPlanetUI + "/PlanetHeader/ProductionLine/BoostIcon/BoostTimer";
const std::string kLogGrid = kSafe + "/SpaceLog/Log/Grid";
const std::string kShip = kSafe + "/TraderShip/EnemyButton";
const std::string kStarted = "wait-node Canvas/LoadingScreen_2 inactive 60\nseconds 1\n";
// A spot of the planet view that no widget covers (right of the bubbles, between header and buttons).
const std::string kTapPlanet = "touch 0.9 0.5\n";

std::string Button(int kind) {
    return kPlanetUI + "/BuildButtons/Button" + std::to_string(kind);
}

std::string Repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += line;
    }
    return out;
}

bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

// The value printed by `text PATH` (PATH=value), in order of appearance.
std::vector<std::string> Texts(const std::vector<std::string>& lines, const std::string& path) {
    std::vector<std::string> values;
    for (const std::string& line : lines) {
        if (StartsWith(line, path + "=")) {
            values.push_back(line.substr(path.size() + 1));
        }
    }
    return values;
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return StartsWith(l, prefix); });
}

class EconomyScenario : public testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("starhold-economy-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        StartServer(0);
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(root_);
    }

    // (Re)starts the server, its clock `offset_s` ahead of the real time.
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

    // One run of the game with a scenario; its output lines. The run ends by quitting, which saves.
    std::vector<std::string> Run(const std::string& script) {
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

    // Changes the stored profile as a player with a text editor (or a damaged disk) would.
    void Edit(const std::function<void(AllData&)>& change) {
        std::unique_ptr<AllData> data = Stored();
        ASSERT_NE(data, nullptr);
        change(*data);
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(root_ / "data"));
        engine::RapidJsonCodec codec;
        store.SetString(store.GetString("cur_user"), starhold::GameSaveData::ProfileToText(*data, codec));
        store.Flush();
    }

    // A new game that bought planet 0 (and saved it).
    void NewGameWithPlanet0() {
        Run(kStarted + "tap " + kMapBuy + "\nseconds 1\n");
        const auto data = Stored();
        ASSERT_NE(data, nullptr);
        ASSERT_LT((*data->planets)[0].owner, 0);
    }

    std::filesystem::path root_;
    std::unique_ptr<ChildProcess> server_;
    int port_ = 0;
};

TEST_F(EconomyScenario, ANewPlayerBuysPlanet0TapsAndBuildsHuts) {
    const std::string script =
        kStarted + "text " + kMapBuy + "/Text\n" + "text " + kGold + "\n" + "tap " + kMapBuy +
        "\nseconds 1\ntext " + kScore + "\n" + Repeat(kTapPlanet, 49) + "text " + kScore + "\n" + kTapPlanet +
        "text " + Button(0) + "/Price\n" + "wait-node " + kHint + " active 2\n" + "tap " + Button(0) +
        "\ntext " + kScore + "\ntext " + Button(0) + "/Price\n" + "wait-node " + kEvent + " active 3\ntext " +
        kEvent + "/Panel/Title\ntap " + kEvent + "/Panel/Button\n" + Repeat(kTapPlanet, 55) + "tap " +
        Button(0) + "\ntext " + Button(0) + "/Price\n";
    const std::vector<std::string> lines = Run(script);

    EXPECT_EQ(Texts(lines, kMapBuy + "/Text"), std::vector<std::string>{"100"});
    EXPECT_EQ(Texts(lines, kGold), std::vector<std::string>{"90"});
    // Topped up to the price, paid; then one per tap without buildings.
    EXPECT_EQ(Texts(lines, kScore), (std::vector<std::string>{"0", "49", "0"}));
    EXPECT_EQ(Texts(lines, Button(0) + "/Price"), (std::vector<std::string>{"50", "55", "60"}));
    EXPECT_EQ(Texts(lines, kEvent + "/Panel/Title").size(), 1U);
    EXPECT_TRUE(Has(lines, "[info] CloudVariables: unlocked Planet1Unlocked"));

    const auto data = Stored();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ((*data->planets)[0].buildings[0], 2);
    EXPECT_EQ(data->firstBld, 1);
}

TEST_F(EconomyScenario, TheStorageFillsWhileTheGameIsClosedUpToItsCapacity) {
    NewGameWithPlanet0();
    const starhold::DateTime now = starhold::DateTime::FromUnixSeconds(static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count()));
    Edit([&](AllData& profile) {
        (*profile.planets)[0].buildings[0] = 12;  // 12 per second
        (*profile.mothers)[0].storage = 0;
        (*profile.mothers)[0].s_update.SetTime(now);
    });
    StartServer(3600);  // an hour later

    const std::vector<std::string> lines =
        Run(kStarted + "tap " + kManage + "\nseconds 2\ntext " + kStoragePercent + "\n");
    EXPECT_EQ(Texts(lines, kStoragePercent), std::vector<std::string>{"100%"});
    const auto data = Stored();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ((*data->mothers)[0].storage, 7200);  // 600 s of 12 per second, not 43200
}

TEST_F(EconomyScenario, ASwipePopsTheBubblesItCrosses) {
    NewGameWithPlanet0();
    Edit([](AllData& profile) {
        (*profile.planets)[0].buildings[0] = 3;  // capacity 1800
        (*profile.mothers)[0].storage = 1000;
        (*profile.mothers)[0].score = 0;
    });
    const std::vector<std::string> lines =
        Run(kStarted + "tap " + kManage + "\nseconds 1\nchildren " + kBubbles + "\nswipe " + kBubbles +
            "/Bubble0 ; " + kBubbles + "/Bubble1 ; " + kBubbles + "/Bubble2\nseconds 1\n");
    // 1000 of 1800 with eight bubbles: five show.
    EXPECT_TRUE(Has(lines, kBubbles + ": 5 active of 8"));
    const auto data = Stored();
    ASSERT_NE(data, nullptr);
    const int64_t score = (*data->mothers)[0].score;
    EXPECT_GE(score, 3 * 200);  // three bubbles of about a fifth each
    EXPECT_LE(score + (*data->mothers)[0].storage, 1000 + 3 * 30);
}

TEST_F(EconomyScenario, BuyingPlanet1CostsPlanet0sCurrencyAndScienceConnectsEarlierPlanets) {
    NewGameWithPlanet0();
    Edit([](AllData& profile) { (*profile.mothers)[0].score = 600000; });
    const std::vector<std::string> first =
        Run(kStarted + "tap " + kManage + "\nseconds 1\ntap " + kRight + "\ntext " + kPlanetBuy +
            "/Text\ntap " + kPlanetBuy + "\nseconds 1\n");
    EXPECT_EQ(Texts(first, kPlanetBuy + "/Text"), std::vector<std::string>{"500k"});
    auto data = Stored();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ((*data->mothers)[0].score, 100000);
    EXPECT_EQ((*data->mothers)[1].score, 0);
    EXPECT_LT((*data->planets)[1].owner, 0);

    // Planet 2 owned with a building of kind 5 and the money for kind 6.
    Edit([](AllData& profile) {
        (*profile.planets)[2].owner = -1;
        (*profile.planets)[2].buildings[5] = 1;
        (*profile.mothers)[2].score = 1000000;
    });
    {
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(root_ / "data"));
        store.SetInt("curPlanetId", 2);
        store.Flush();
    }
    const std::vector<std::string> second =
        Run(kStarted + "tap " + kManage + "\nseconds 1\ntap " + Button(6) + "\nwait-node " + kEvent +
            " active 2\ntext " + kEvent + "/Panel/Title\ntap " + kEvent + "/Panel/Button\nseconds 2\n");
    EXPECT_EQ(Texts(second, kEvent + "/Panel/Title"), std::vector<std::string>{"Science Connections!"});
    data = Stored();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ((*data->mothers)[0].max_bld, 6);
    // Planet 1 starts with kind 6 already: it keeps its own starting value.
    EXPECT_TRUE((*data->mothers)[1].max_bld == -1 || (*data->mothers)[1].max_bld == 6);
    EXPECT_EQ((*data->planets)[2].buildings[6], 1);
}

TEST_F(EconomyScenario, GoldPacksBoostsAndTheExtenderFromTheShop) {
    NewGameWithPlanet0();
    const std::string open_shop = "tap " + kPlanetUI + "/BottomPanel/ShopButton\nseconds 0.5\n";
    const std::string buy_boost = "tap " + kShopItem + "3/BuyButton\nseconds 0.5\n";
    const std::vector<std::string> lines =
        Run(kStarted + "tap " + kManage + "\nseconds 1\ntext " + kGold + "\n" + open_shop + "tap " + kShop +
            "/GoldTab\ntap " + kShop + "/GoldPage/Pack0/BuyButton\nseconds 0.5\ntap " + kShop +
            "/ItemsTab\n" + buy_boost + buy_boost + "children " + kLogGrid + "\ntext " + kShopItem +
            "0/IconText\ntap " + kShopItem + "0/BuyButton\nseconds 0.5\n" + open_shop + "text " + kShopItem +
            "0/IconText\ntap " + kShop + "/BackButton\nseconds 1\ntext " + kGold + "\ntext " + kBoostTimer +
            "\nseconds 8\nchildren " + kLogGrid + "\n");
    // 90 to start, 1000 from the first pack, 100 for each hour of x2, 500 for the extender.
    EXPECT_EQ(Texts(lines, kGold), (std::vector<std::string>{"90", "390"}));
    const std::vector<std::string> timer = Texts(lines, kBoostTimer);
    ASSERT_EQ(timer.size(), 1U);
    EXPECT_TRUE(StartsWith(timer[0], "1h 59m")) << timer[0];
    // Once owned, the extender's cell says so (and its button no longer takes a tap).
    EXPECT_EQ(Texts(lines, kShopItem + "0/IconText"), (std::vector<std::string>{"Forever", "Installed"}));
    // The same notice twice is one entry (the template stays hidden); after 7 s the log is empty again.
    EXPECT_TRUE(Has(lines, kLogGrid + ": 1 active of 2"));
    EXPECT_TRUE(Has(lines, kLogGrid + ": 0 active of 1"));
    EXPECT_TRUE(Has(lines, "[info] pendingPurchase.gold_pack_1"));

    const auto data = Stored();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->cur_g, 390);
    ASSERT_TRUE(data->boost.has_value());
    EXPECT_EQ(data->boost->id, 2);
    ASSERT_TRUE(data->extender.has_value());
    EXPECT_EQ(data->extender->permanent, 1);
}

TEST_F(EconomyScenario, ATraderShipPaysTheShareOfItsRemainingHitPointsPerTap) {
    NewGameWithPlanet0();
    Edit([](AllData& profile) {
        (*profile.planets)[0].buildings[0] = 1;  // 1 per second, so ships come
        (*profile.mothers)[0].score = 0;
    });
    // Shares of 1 per second: 0.9 .. 0.6 round to 1, 0.5 to even 0, less to 0; the tenth tap turns it back.
    // A finger taps five times a second (a resting finger's auto-tap repeats at most every 0.1 s).
    const std::vector<std::string> lines =
        Run(kStarted + "tap " + kManage + "\nwait-node " + kShip + " active 30\nseconds 3\n" +
            Repeat("tap " + kShip + "\nseconds 0.2\n", 10) + "text " + kScore + "\n");
    EXPECT_EQ(Texts(lines, kScore), std::vector<std::string>{"4"});
}

TEST_F(EconomyScenario, AHandEditedProfileIsClampedAndTheGameStarts) {
    NewGameWithPlanet0();
    Edit([](AllData& profile) {
        (*profile.mothers)[0].score = -500;
        (*profile.mothers)[0].max_bld = 42;
        (*profile.mothers)[0].storage = 9000000000000000000;
    });
    const std::vector<std::string> lines =
        Run(kStarted + "tap " + kManage + "\nseconds 2\ntext " + kScore + "\n");
    EXPECT_TRUE(Has(lines, "[info] LoadMainPlanets end."));
    EXPECT_EQ(Texts(lines, kScore), std::vector<std::string>{"0"});
    const auto data = Stored();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ((*data->mothers)[0].score, 0);
    EXPECT_LE((*data->mothers)[0].storage, 600);  // no production: capacity 600
    EXPECT_GE((*data->mothers)[0].max_bld, -1);
    EXPECT_LE((*data->mothers)[0].max_bld, 9);
}

}  // namespace
