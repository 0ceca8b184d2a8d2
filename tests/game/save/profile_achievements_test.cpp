// The start-of-run achievement check over a saved game, and the stand-in store's once-per-run unlocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/save/player.h"
#include "game/services/cloud_variables.h"
#include "profile_world.h"

namespace starhold {
namespace {

using GameSaveData::AllData;
using GameSaveData::PlanetData;
using Names = std::vector<std::string>;

class ProfileAchievementsTest : public testing::ProfileWorld {
  protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        std::unique_ptr<AllData> data = base_.InitialObjectsData(testing::WorldNow());
        data->valid = 1;
        Player::SetGameData(std::move(data));
        Planets()[6].owner = 3;  // nothing is the player's but main planet 0
    }
    std::vector<PlanetData>& Planets() { return *Player::current_data->planets; }
};

TEST_F(ProfileAchievementsTest, ANewGameEarnsOnlyItsFirstPlanetAndTheStartingBarracksTier) {
    base_.CheckOneTimeAchievements();
    EXPECT_EQ(CloudVariables::UnlockedThisRun(), (Names{"Planet1Unlocked", "BarracksTier1"}));
    EXPECT_EQ(CountLog("no new bld achievement for bldid=0"), 1);
}

TEST_F(ProfileAchievementsTest, ASavedGameGetsWhatItEarnedBeforeTheAchievementsExisted) {
    // Planet 0: best building kind 7, barracks at level 9 (unit 1003), four customised layers, both colonies.
    Planets()[0].buildings = {3, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    (*Player::current_data->mothers)[0].cur_upgr = 9;
    Planets()[0].terras = {4, 5, 3, 0, 2};
    Planets()[5].owner = -1;
    Planets()[6].owner = -1;
    // Planet 1: bought, nothing built; one of its two colonies (7) is the player's.
    Planets()[1].owner = -1;
    Planets()[7].owner = -1;

    base_.CheckOneTimeAchievements();
    EXPECT_EQ(CloudVariables::UnlockedThisRun(),
              (Names{"Planet1Unlocked", "BuildCommandCenter", "BuildWorldMarket", "BuildSkyTown",
                     "BarracksTier1", "BarracksTier2", "BarracksTier3", "BarracksTier4", "Planet1AllColonies",
                     "Planet1Terraform", "Planet2Unlocked", "FirstColony", "FirstTerraform"}));
}

TEST_F(ProfileAchievementsTest, TerraformingOfAColonyCountsAndTheMaskNeverDoes) {
    Planets()[0].terras = {1, 2, 9, -1, -1};  // defaults on Tex1 and Tex2; the mask is not a customisation
    Planets()[8].owner = -1;
    Planets()[8].terras = {-1, -1, -1, 3, -1};
    base_.CheckOneTimeAchievements();
    EXPECT_TRUE(CloudVariables::WasUnlocked("FirstTerraform"));
    EXPECT_FALSE(CloudVariables::WasUnlocked("Planet1Terraform"));
    // Colony 8 belongs to main planet 1, which is not the player's: it is no colony of the player's planets.
    EXPECT_FALSE(CloudVariables::WasUnlocked("FirstColony"));

    CloudVariables::ResetStatics();
    Planets()[8].owner = 8;
    base_.CheckOneTimeAchievements();
    EXPECT_FALSE(CloudVariables::WasUnlocked("FirstTerraform"));
}

TEST_F(ProfileAchievementsTest, BuildingAchievementsAreCumulative) {
    const struct {
        int best_kind;
        Names building_names;
    } cases[] = {
        {4, {}},
        {5, {"BuildCommandCenter"}},
        {9,
         {"BuildCommandCenter", "BuildWorldMarket", "BuildSkyTown", "BuildMegapolis", "BuildGalaxyUnion"}}};
    for (const auto& c : cases) {
        CloudVariables::ResetStatics();
        Planets()[0].buildings.assign(10, 0);
        Planets()[0].buildings[static_cast<size_t>(c.best_kind)] = 1;
        base_.CheckOneTimeAchievements();
        Names buildings;
        for (const std::string& name : CloudVariables::UnlockedThisRun()) {
            if (name.rfind("Build", 0) == 0) {
                buildings.push_back(name);
            }
        }
        EXPECT_EQ(buildings, c.building_names) << c.best_kind;
    }
}

TEST_F(ProfileAchievementsTest, TheStandInUnlocksAKnownNameOnceAndRefusesUnknownOnes) {
    CloudVariables::UnlockAchievement("Army70");
    CloudVariables::UnlockAchievement("Army70");
    CloudVariables::UnlockAchievement("Army71");
    EXPECT_EQ(CloudVariables::UnlockedThisRun(), Names{"Army70"});
    EXPECT_EQ(CountLog("CloudVariables: unlocked Army70"), 1);
    EXPECT_EQ(CountLog("CloudVariables: No achi 'Army71'"), 1);
    EXPECT_EQ(CloudVariables::AchievementNames().size(), 41U);
}

}  // namespace
}  // namespace starhold
