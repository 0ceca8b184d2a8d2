// A base's record values and clamping, titles, defences, the capture prize and the training tick.
#include <numeric>
#include <string>
#include <vector>

#include "game/time/time_client.h"
#include "game/ui/windows_panel.h"
#include "map_fixture.h"

namespace testing_support {
namespace {

using starhold::DateTime;
using starhold::PlanetBase;
using starhold::TimeSpan;
using starhold::Worldmap;

using PlanetBaseRecord = MapFixture;

TEST_F(PlanetBaseRecord, UnitsNeverGoBelowZeroAndStampTheTime) {
    PlanetBase& colony = *Colonies(0)[0];
    colony.SetUnitsUpTime(DateTime{});
    colony.SetUnits(-5);
    EXPECT_EQ(colony.units(), 0);
    EXPECT_EQ(colony.unitsUpTime(), starhold::TimeClient::GetCurrentTime());
}

TEST_F(PlanetBaseRecord, RebelsAreKeptWithinZeroToHundredAndNebulasHaveNone) {
    PlanetBase& colony = *Colonies(0)[0];
    const struct {
        float written;
        int stored;
    } cases[] = {{37.9F, 37}, {150.0F, 100}, {-3.0F, 0}, {100.0F, 100}};
    for (const auto& item : cases) {
        colony.SetLocalRebels(item.written);
        EXPECT_EQ(colony.SaveData()->rebels, item.stored) << item.written;
    }
    PlanetBase& nebula = *Worldmap::nebulas[0];
    nebula.SetLocalRebels(40.0F);
    EXPECT_EQ(nebula.SaveData()->rebels, 0);
}

TEST_F(PlanetBaseRecord, TitlesOfNebulasAndMainPlanets) {
    EXPECT_EQ(Worldmap::nebulas[3]->title, "nebula-D");
    PlanetBase& nebula = *Worldmap::nebulas[5];
    nebula.id = 1006;
    nebula.Init();
    EXPECT_EQ(nebula.title, "nebula?");
    nebula.id = 1005;
    starhold::Base::planets_names = {"Aurora", "Ember", "Verdis", "Orchid", "Solace"};
    Own(Base(0));
    EXPECT_EQ(Base(1).GetTitle(), "Ember") << "an enemy main planet has the bare name";
    EXPECT_EQ(Base(0).GetTitle(), "Aurora (_is_my_)");
    EXPECT_EQ(Colonies(0)[0]->GetTitle(), "Grom1 (_is_enemy_)");
    EXPECT_EQ(Worldmap::nebulas[0]->GetTitle(), "nebula-A (comingsoon)");
}

TEST_F(PlanetBaseRecord, DefencesCountFromTheOutpostOn) {
    PlanetBase& colony = *Colonies(0)[0];
    colony.buildings_number() = {4, 1, 0, 2, 0, 0};
    EXPECT_EQ(colony.TotalDefences(), 2);
    EXPECT_FLOAT_EQ(colony.DefencesUnitsBonus(), 1.0F + 0.2F + 0.6F);
    EXPECT_EQ(colony.DefencesTotalMaxUnits(), 4 * colony.unitsMax_default);
    EXPECT_EQ(Worldmap::nebulas[0]->DefencesUnitsBonus(), 1.0F);
}

// The prize is two random elements, in the stock and on disk with the next frame's save.
TEST_F(PlanetBaseRecord, TheCapturePrizeIsPaidOnceInTwoElements) {
    const auto total = [](const std::vector<int>& counts) {
        return std::accumulate(counts.begin(), counts.end(), 0);
    };
    const auto in_play = [] {
        int sum = 0;
        for (const starhold::TerraElement& element : starhold::Base::terraElements) {
            sum += element.count;
        }
        return sum;
    };
    const auto stored = [&] {
        const auto data = starhold::Player::StringToGameData(starhold::Player::GetDataString());
        return data != nullptr && data->elements ? total(*data->elements) : -1;
    };
    auto& stock = *starhold::Player::GameData()->elements;
    const int before = total(stock);
    PlanetBase& colony = *Colonies(0)[0];
    colony.CheckCapturePrize();
    EXPECT_EQ(colony.SaveData()->capture_prize, 1);
    EXPECT_EQ(total(stock), before + 2);
    EXPECT_EQ(in_play(), before + 2);
    EXPECT_TRUE(starhold::Base::script->Windows().EventWindow->ActiveSelf())
        << "the player sees what was found";
    game_.RunFrames(1);
    EXPECT_EQ(stored(), before + 2);

    colony.CheckCapturePrize();
    EXPECT_EQ(total(stock), before + 2) << "a base pays once";
    colony.SaveData()->capture_prize = 0;
    colony.SetOwner(-1);
    colony.CheckCapturePrize();
    EXPECT_EQ(colony.SaveData()->capture_prize, 1);
    EXPECT_EQ(total(stock), before + 4);
}

// Units trained (or drained into protein) over the time since the last unit step; the rest is dropped.
TEST_F(PlanetBaseRecord, TrainingTurnsElapsedTimeIntoUnits) {
    Rank();
    PlanetBase& colony = *Colonies(0)[8];  // a civilization's, 15 s per unit
    // The tick brings its own trusted time, here a day past the clock: the elapsed time and the new stamp
    // both come from it.
    const DateTime now = starhold::TimeClient::GetCurrentTime() + TimeSpan::FromHours(24);
    const struct {
        int units;
        double seconds_ago;
        int expected_units;
        int expected_protein;
    } cases[] = {
        {0, 47.0, 3, 0},                                       // three units, the 2 s left over are dropped
        {0, 10.0, 0, 0},                                       // not a whole unit yet: nothing changes
        {colony.unitsMax - 1, 3600.0, colony.unitsMax, 0},     // never beyond the capacity
        {colony.unitsMax + 10, 60.0, colony.unitsMax + 6, 4},  // the surplus drains into protein
    };
    for (const auto& item : cases) {
        colony.SetUnits(item.units);
        colony.SetProtein(0);
        colony.SetUnitsUpTime(now - TimeSpan::FromSeconds(item.seconds_ago));
        colony.GenerateUnits(now);
        EXPECT_EQ(colony.units(), item.expected_units)
            << item.units << " units, " << item.seconds_ago << " s";
        EXPECT_EQ(colony.protein(), item.expected_protein);
        if (item.expected_units != item.units) {
            EXPECT_EQ(colony.unitsUpTime(), now) << item.units << " units, " << item.seconds_ago << " s";
        }
    }
    // A player main planet without barracks trains nothing.
    Own(Base(0));
    Rank();
    Base(0).SetUnits(0);
    Base(0).SetUnitsUpTime(now - TimeSpan::FromSeconds(600.0));
    Base(0).GenerateUnits(now);
    EXPECT_EQ(Base(0).units(), 0);
    EXPECT_FALSE(Base(0).isTraining);
}

// A units stamp more than the range of a time span before now (only a damaged profile holds one) trains
// nothing and restarts the count; one after now waits for it.
TEST_F(PlanetBaseRecord, AnExtremeUnitsStampNeitherWrapsNorTrainsForFree) {
    Rank();
    PlanetBase& colony = *Colonies(0)[8];  // a civilization's, 15 s per unit
    const DateTime now = starhold::TimeClient::GetCurrentTime();
    const std::string warning = "PlanetBase " + std::to_string(colony.id) +
                                ": the units time stamp is out of range; training counts from now";
    game_.ExpectLog(platform::LogLevel::Warning, warning);
    const struct {
        DateTime stamp;
        DateTime stamp_after;
        int warnings;
    } cases[] = {
        {DateTime::MinValue(), now, 1},
        {DateTime::MaxValue(), DateTime::MaxValue(), 0},
    };
    for (const auto& item : cases) {
        colony.SetUnits(0);
        colony.SetUnitsUpTime(item.stamp);
        const int before = game_.CountLog(warning);
        colony.GenerateUnits(now);
        EXPECT_EQ(colony.units(), 0) << item.stamp.file_time;
        EXPECT_EQ(colony.unitsUpTime(), item.stamp_after) << item.stamp.file_time;
        EXPECT_EQ(game_.CountLog(warning) - before, item.warnings) << item.stamp.file_time;
    }
}

// Fog of the map: a colony shows once its system's main planet is the player's and an owned base is in range.
TEST_F(PlanetBaseRecord, ColoniesShowWhenAnOwnedBaseReachesThem) {
    const std::vector<PlanetBase*> colonies = Colonies(0);
    PlanetBase& near = *colonies[0];
    PlanetBase& far = *colonies[20];
    Rank();
    EXPECT_FALSE(near.is_visible) << "the main planet is not the player's yet";
    EXPECT_TRUE(Base(0).is_visible);
    EXPECT_TRUE(Worldmap::nebulas[0]->is_visible);
    Own(Base(0));
    Rank();
    EXPECT_TRUE(near.is_visible);
    EXPECT_FALSE(far.is_visible);
    EXPECT_TRUE(near.mapModel->ActiveSelf());
    EXPECT_FALSE(near.mapQuad->ActiveSelf());
    EXPECT_TRUE(near.clipSphere->Enabled());
    EXPECT_FALSE(far.mapModel->ActiveSelf());
    EXPECT_TRUE(far.mapQuad->ActiveSelf());
    EXPECT_FALSE(far.clipSphere->Enabled()) << "a hidden colony cannot be tapped";
    // Owning the colonies just short of it brings the far one into the reach of the nearest of them.
    for (int j = 0; j < 20; ++j) {
        Own(*colonies[static_cast<size_t>(j)]);
    }
    Rank();
    EXPECT_TRUE(far.is_visible);
}

TEST_F(PlanetBaseRecord, ProgressOfTheGarrison) {
    Rank();
    PlanetBase& colony = *Colonies(0)[8];  // 13 units at most, 15 s each
    const DateTime now = starhold::TimeClient::GetCurrentTime();
    colony.SetUnits(3);
    colony.GenerateUnits(now);
    EXPECT_TRUE(colony.isTraining);
    EXPECT_EQ(colony.CurProgressString(), "3/13 2m 30s");
    EXPECT_EQ(colony.CurProgressTargetValue(), 1.0F);
    colony.SetUnits(13);
    colony.GenerateUnits(now);
    EXPECT_EQ(colony.CurProgressString(), "13/13");
    EXPECT_EQ(colony.CurProgressValue(), 1.0F);
}

// A dashed line keeps its dash length: the texture repeats once per mean width along the line.
TEST_F(PlanetBaseRecord, LinesTileByLengthAndScrollWhenAnimated) {
    PlanetBase& colony = *Colonies(0)[0];
    colony.SetLineWidth(0.2F, 0.6F);
    colony.SetLine(&Worldmap::materials.lineRouteMy_mt, {0.0F, 0.0F, 0.0F}, {8.0F, 0.0F, 6.0F}, 4.0F);
    const platform::LineRenderer& line = *colony.lineRenderer;
    EXPECT_TRUE(line.Enabled());
    EXPECT_FLOAT_EQ(line.material.texture_scale.x, 10.0F / 0.4F);
    EXPECT_EQ(line.positions.at(1), glm::vec3(8.0F, 4.0F, 6.0F));
    EXPECT_EQ(line.start_width, 0.2F);
    EXPECT_EQ(line.end_width, 0.6F);
    colony.SetLineAnim(true, 2.0F);
    const float before = line.material.texture_offset.x;
    game_.RunFrames(1);
    colony.Animate();
    EXPECT_LT(line.material.texture_offset.x, before);
    colony.SetLineOff();
    EXPECT_FALSE(line.Enabled());
    EXPECT_FALSE(colony.animate);
}

}  // namespace
}  // namespace testing_support
