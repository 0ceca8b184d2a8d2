// The rank update: reach, capacities, unit kinds and training times; ship counts; routes in range.
#include <glm/geometric.hpp>

#include "game/military/transport.h"
#include "game/ui/stats_panel.h"
#include "map_fixture.h"

namespace testing_support {
namespace {

using starhold::PlanetBase;
using starhold::Worldmap;

using RankUpdate = MapFixture;

// Each change of ownership is followed by Rank before the figures are read, here and in the tests
// below that look at rank results.
TEST_F(RankUpdate, ReachGrowsByOnePerOwnedColonyForTheWholeSystem) {
    Own(Base(0));
    Rank();
    // The main planet itself adds nothing to the reach; only colonies do.
    EXPECT_EQ(Base(0).flyRange, 5.0F);
    const std::vector<PlanetBase*> colonies = Colonies(0);
    for (int j = 0; j < 3; ++j) {
        Own(*colonies[static_cast<size_t>(j)]);
    }
    Rank();
    for (const PlanetBase* base : Worldmap::allObjectsUnsorted) {
        // Three owned colonies give 5 + 3 = 8 for each base that belongs to system 0, owned or
        // not. Bases of the other systems stay at 5.
        const float expected = base->mainPlanet == &Base(0) ? 8.0F : 5.0F;
        EXPECT_EQ(base->flyRange, expected) << base->title << " (id " << base->id << ")";
    }
    // Each owned colony is worth 0.05, so three give 0.15; the bonus stays within its own system.
    EXPECT_FLOAT_EQ(View(0).coloniesDPSBonus, 0.15F);
    EXPECT_FLOAT_EQ(View(0).coloniesStorageBonus, 0.15F);
    EXPECT_EQ(View(1).coloniesDPSBonus, 0.0F);
}

// A colony's population is its garrison plus a tenth of its main planet's, and it counts towards the
// player's level: 2400 on the main planet and its colony take the player past the 2560 of level 5.
TEST_F(RankUpdate, AnOwnedColonyAddsATenthOfItsMainPlanetToThePopulationAndTheLevel) {
    // A reference to the live profile, so the level read after each Rank is the updated one.
    starhold::GameSaveData::AllData& data = *starhold::Player::GameData();
    ASSERT_EQ(data.level, 1);
    PlanetBase& main = Base(0);
    PlanetBase& colony = *Colonies(0)[0];
    Own(main);
    main.buildings_number() = {0, 0, 0, 0, 0, 0, 0, 0, 3, 0};  // three of 800 each
    Rank();
    ASSERT_EQ(main.population, 2400);
    EXPECT_EQ(colony.population, colony.unitsMax_default) << "a colony not owned counts its garrison";
    // Colonies that are not owned must stay out of the level. The garrisons of system 0 alone add
    // up to 5 + 6 + ... + 28 = 396, and 2796 would already pass 2560.
    EXPECT_EQ(data.level, 4) << "2400 alone";

    Own(colony);
    // Pins the multiplier at 1, so that the colony's share is exactly 2400 / 10 = 240.
    ASSERT_FLOAT_EQ(colony.TerraPopulationBonus(), 1.0F);
    Rank();
    EXPECT_EQ(colony.population, colony.unitsMax_default + 240);
    // Guards the test's own numbers: with a hundredth instead of a tenth the sum is 2400 + 5 + 24
    // = 2429, still level 4. The real sum, 2400 + 245 = 2645, is past the limit.
    ASSERT_LT(2400 + colony.unitsMax_default + 24, 2560) << "a smaller share would leave level 4";
    EXPECT_EQ(data.level, 5);
    EXPECT_EQ(starhold::Base::script->Stats().LevelText->text, "5");
    EXPECT_EQ(starhold::Base::script->Stats().PopulationText->text,
              starhold::Base::FormatCurrency(2400 + colony.population));
}

TEST_F(RankUpdate, ColonyCapacityFollowsOwnerAndDefences) {
    // Colony 10 of system 0 has a garrison of 5 + 10 = 15, the base of the capacities below.
    PlanetBase& colony = *Colonies(0)[10];
    const int garrison = colony.unitsMax_default;  // 15
    // Index 1 is the outpost and adds 0.2 of the garrison, index 3 adds 0.6, and index 0 adds
    // nothing. Without buildings a civilization's colony still holds its garrison, while the
    // player's holds none.
    const struct {
        bool players;
        std::vector<int> buildings;
        int capacity;
    } cases[] = {
        {true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {true, {9, 0, 1, 1, 0, 0, 0, 0, 0, 0}, 0},   // defences without an outpost hold nothing
        {true, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 18},  // 1.2 x 15
        {true, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 27},  // 1.8 x 15
        {false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, garrison},
        {false, {0, 1, 1, 1, 1, 1, 0, 0, 0, 0}, 60},  // 4 x 15
    };
    // The player's colonies take their unit kind and level from the main planet, so it has to be
    // the player's as well.
    Own(Base(0));
    for (const auto& item : cases) {
        // One colony serves all the cases, so owner and buildings are both set anew each time and
        // nothing carries over from the case before.
        colony.SetOwner(item.players ? -1 : colony.ownerDefault);
        colony.buildings_number() = item.buildings;
        Rank();
        EXPECT_EQ(colony.unitsMax, item.capacity)
            << "player " << item.players << ", outpost " << item.buildings[1];
        if (item.players) {
            EXPECT_EQ(colony.unit_id(), Base(0).unit_id());
            EXPECT_EQ(colony.unit_level(), Base(0).unit_level());
            EXPECT_EQ(colony.trainingDuration, 5);
        } else {
            // A civilization's number serves as both unit kind and unit level. Colony 10 is in the
            // third group of four, so both are 2 here.
            EXPECT_EQ(colony.unit_id(), colony.ownerDefault);
            EXPECT_EQ(colony.unit_level(), colony.ownerDefault);
            EXPECT_EQ(colony.trainingDuration, 15);
        }
    }
    EXPECT_EQ(Worldmap::nebulas[0]->trainingDuration, 30);
}

TEST_F(RankUpdate, MainPlanetCapacityFollowsItsBarracksLevel) {
    Own(Base(0));
    Own(Base(1));
    Rank();
    EXPECT_EQ(Base(0).unitsMax, 0) << "no barracks yet";
    EXPECT_EQ(Base(0).unit_level(), 0);
    // The player's unit kinds start at 1000, one per main planet, apart from the civilizations'
    // kinds, which start at 0.
    EXPECT_EQ(Base(0).unit_id(), 1000);
    EXPECT_EQ(Base(1).unitsMax, 0);
    EXPECT_EQ(Base(1).unit_id(), 1001) << "the first kind its barracks will train";
    // Capacity follows the upgrade of the planet's Mother: 2 gives 30 units and 3 gives 35. The
    // new values show only after the next Rank.
    View(0).Mother()->cur_upgr = 2;
    View(1).Mother()->cur_upgr = 3;
    Rank();
    EXPECT_EQ(Base(0).unitsMax, 30);
    EXPECT_EQ(Base(0).unit_level(), 2);
    EXPECT_EQ(Base(1).unitsMax, 35);
    // The kind stays as it was before the barracks existed; the upgrade changes the capacity but
    // not the kind.
    EXPECT_EQ(Base(1).unit_id(), 1001);
    EXPECT_EQ(Base(2).unitsMax, 0) << "an enemy main planet without barracks";
}

TEST_F(RankUpdate, EnemyFleetLimitAndDestroyedCivilizations) {
    // Six civilizations at war still give a limit of 5, so the fleet limit is not simply the
    // number of wars.
    for (int civ = 0; civ < 6; ++civ) {
        starhold::Base::civilizations[static_cast<size_t>(civ)].StartWar();
    }
    Worldmap::CountShipsNumber();
    EXPECT_EQ(Worldmap::enemy_ships_max, 5);
    // Ends every war first, so that the second count starts from peace and any -1 found afterwards
    // comes from that count.
    for (starhold::Civilization& civ : starhold::Base::civilizations) {
        civ.SaveWar(0);
    }
    // Civilization 0 keeps only main planet 0 once the player takes its four colonies.
    for (int j = 0; j < 4; ++j) {
        Own(*Colonies(0)[static_cast<size_t>(j)]);
    }
    // The count also looks for civilizations that are finished, so it must run after the captures.
    // A main planet alone does not keep one alive.
    Worldmap::CountShipsNumber();
    EXPECT_EQ(Worldmap::enemy_ships_max, 0);
    EXPECT_EQ(starhold::Base::civilizations[0].war, -1);
    // Civilization 1 still has its own four colonies, so it is at peace (0) and not destroyed
    // (-1).
    EXPECT_EQ(starhold::Base::civilizations[1].war, 0);
    EXPECT_EQ(starhold::Player::current_data->civilizations->at(0).war, -1) << "the war state is saved";
}

TEST(GalaxyBounds, TheBoxAlwaysHoldsTheOrigin) {
    starhold::GalaxyBox box;
    box.EncapsulateXZ({5.0F, 2.0F, 5.0F});
    box.EncapsulateXZ({10.0F, -3.0F, 20.0F});
    // Both points have x of 5 or more, yet the lower edge stays at 0 because the box starts at the
    // origin and only grows. Their heights, 2 and -3, are ignored.
    EXPECT_EQ(box.Min().x, 0.0F);
    EXPECT_EQ(box.Max().x, 10.0F);
    EXPECT_EQ(box.Max().z, 20.0F);
    EXPECT_EQ(box.size.y, 0.0F) << "height is never widened";
}

TEST_F(RankUpdate, RoutesInRangeOfAMainPlanetLinkEveryMainPlanet) {
    Own(Base(0));
    Rank();
    Base(0).ShowRoutesInRange(true);
    // Main planets are linked however far away they are: the reach here is 5, while systems lie
    // more than 29 apart.
    for (int k = 1; k < 5; ++k) {
        const platform::LineRenderer* line = Base(k).lineRenderer;
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->Enabled()) << "main planet " << k;
        ASSERT_EQ(line->positions.size(), 2U);
        // The route is drawn by the target's own line renderer, with the chosen base at index 1.
        EXPECT_EQ(line->positions[1], Base(0).Position());
        EXPECT_EQ(line->start_width, 0.4F) << "another system";
    }
    // A colony in range gets a path, one out of range none.
    EXPECT_TRUE(Colonies(0)[0]->lineRenderer->Enabled());
    EXPECT_FALSE(Colonies(0)[23]->lineRenderer->Enabled());
    Base(0).ShowRoutesInRange(false);
    // The same call with false takes the lines away again.
    EXPECT_FALSE(Base(1).lineRenderer->Enabled());
}

// A source picked for sending: routes to what it can reach in its own system, raised and scrolling; nothing
// to other systems' colonies.
TEST_F(RankUpdate, RoutesAvailableFromAColony) {
    Own(Base(0));
    const std::vector<PlanetBase*> colonies = Colonies(0);
    Own(*colonies[0]);
    Rank();
    colonies[0]->ShowRoutesAvailable(true);
    const PlanetBase& near = *colonies[1];
    ASSERT_TRUE(near.lineRenderer->Enabled());
    EXPECT_TRUE(near.animate) << "a route that can be taken scrolls";
    // Here the source is the first point, lifted by 4, whereas the routes in range hold the chosen
    // base as their second point.
    EXPECT_EQ(near.lineRenderer->positions.at(0), colonies[0]->Position() + glm::vec3(0.0F, 4.0F, 0.0F));
    EXPECT_EQ(near.lineRenderer->material.name, "Worldmap/Mat/lineRouteActiveEnemy_mt") << "an enemy colony";
    EXPECT_FALSE(colonies[23]->lineRenderer->Enabled()) << "out of reach";
    EXPECT_FALSE(Colonies(1)[0]->lineRenderer->Enabled()) << "another system";
    for (const PlanetBase* nebula : Worldmap::nebulas) {
        EXPECT_FALSE(nebula->lineRenderer->Enabled());
    }
}

TEST_F(RankUpdate, OwnerColours) {
    // War decides between the last two colours: civilization 3 is at war and red, civilization 4
    // is at peace and grey. The player, -1, is green. The alpha passed in comes back unchanged.
    starhold::Base::civilizations[3].StartWar();
    const struct {
        int owner;
        platform::Color color;
    } cases[] = {{-1, {6.0F / 255.0F, 173.0F / 255.0F, 0.0F, 0.5F}},
                 {3, {1.0F, 0.0F, 0.0F, 0.5F}},
                 {4, {148.0F / 255.0F, 148.0F / 255.0F, 148.0F / 255.0F, 0.5F}}};
    for (const auto& item : cases) {
        EXPECT_EQ(PlanetBase::GetTitleColor(0.5F, item.owner), item.color) << item.owner;
    }
}

TEST_F(RankUpdate, NearestBaseOfAnOwner) {
    const std::vector<PlanetBase*> colonies = Colonies(0);
    // With no base of that owner on the map the answer is null, so callers have to check it.
    EXPECT_EQ(Worldmap::GetNearestPlanetFrom(&Base(0), -1), nullptr);
    Own(*colonies[5]);
    Own(*colonies[9]);
    EXPECT_EQ(Worldmap::GetNearestPlanetFrom(&Base(0), -1), colonies[5]);
    // Colony 5 is itself the player's and at distance zero, but a base is never its own nearest;
    // the next owned one is returned.
    EXPECT_EQ(Worldmap::GetNearestPlanetFrom(colonies[5], -1), colonies[9]);
    Own(Base(0));
    // Which of the two is closer depends on the map data, so the expected base is worked out from
    // the positions.
    const bool main_nearer = glm::distance(Base(0).Position(), colonies[5]->Position()) <
                             glm::distance(colonies[9]->Position(), colonies[5]->Position());
    EXPECT_EQ(Worldmap::GetNearestPlanetFrom(colonies[5], -1, true), main_nearer ? &Base(0) : colonies[9]);
    EXPECT_EQ(Worldmap::GetNearestPlanetFrom(colonies[5], -1, false), colonies[9])
        << "main planets only when asked";
}

// Bases exactly as far away: the lower id wins, main planets included when they take part.
TEST_F(RankUpdate, ANearestTieGoesToTheLowerId) {
    const std::vector<PlanetBase*> colonies = Colonies(0);
    PlanetBase& from = *colonies[0];
    const glm::vec3 origin = from.GetNode().GetTransform().local_position;
    const struct {
        PlanetBase* lower;
        PlanetBase* higher;
        bool use_mains;
    } cases[] = {{colonies[2], colonies[6], false}, {&Base(0), colonies[1], true}};
    // The first pair stays owned and in place for the second case. That does no harm, since both
    // ids are higher than those of main planet 0 and colony 1.
    for (const auto& item : cases) {
        ASSERT_LT(item.lower->id, item.higher->id);
        Own(*item.lower);
        Own(*item.higher);
        item.lower->GetNode().GetTransform().local_position = origin + glm::vec3(3.0F, 0.0F, 0.0F);
        item.higher->GetNode().GetTransform().local_position = origin + glm::vec3(0.0F, 0.0F, -3.0F);
        // The tie has to be exact in floating point, or the test would measure distance and not
        // the rule for equal distances.
        ASSERT_EQ(glm::distance(item.lower->Position(), from.Position()),
                  glm::distance(item.higher->Position(), from.Position()));
        EXPECT_EQ(Worldmap::GetNearestPlanetFrom(&from, -1, item.use_mains), item.lower)
            << "ids " << item.lower->id << " and " << item.higher->id;
    }
}

}  // namespace
}  // namespace testing_support
