// A started game on the real galaxy, with helpers to set up ownership and buildings for map tests.
#pragma once

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "support/game_harness.h"

namespace testing_support {

class MapFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game_.BootUntilStarted());
        ASSERT_EQ(starhold::Worldmap::objects.size(), 125U);
    }

    static starhold::PlanetBase& Base(int id) { return *starhold::Worldmap::GetBaseByID(id); }
    static starhold::Planet& View(int main_id) {
        return *starhold::Base::mainPlanets.at(static_cast<size_t>(main_id));
    }
    // The colonies of a system in id order (nearest first).
    static std::vector<starhold::PlanetBase*> Colonies(int main_id) { return View(main_id).colonies; }
    static void Own(starhold::PlanetBase& base) { base.SetOwner(-1); }
    static void Rank() { starhold::Worldmap::Instance->UpdateAllRanks(); }

    GameHarness game_;
};

}  // namespace testing_support
