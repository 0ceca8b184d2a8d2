// The galaxy data: the rules the committed map keeps, and refusal of broken data.
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/json/rapidjson_codec.h"
#include "game/map/civilization.h"
#include "game/map/galaxy_scene.h"
#include "map_fixture.h"

namespace testing_support {
namespace {

using starhold::PlanetBase;
using starhold::Worldmap;

using GalaxyRules = MapFixture;

// The fixture has already required 125 bases in Worldmap::objects, which is what five systems of
// one main planet and 24 colonies add up to.
TEST_F(GalaxyRules, FiveSystemsOfTwentyFourColoniesAndSixNebulas) {
    ASSERT_EQ(Worldmap::nebulas.size(), 6U);
    // Indexed by main planet id: system 0 starts at -1, and from system 1 on each value is three
    // higher than the one before.
    const int expected_min_upgrade[] = {-1, 2, 5, 8, 11};
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(Base(k).IsMainPlanet());
        // A main planet names itself as its mainPlanet, so comparing that pointer groups a whole
        // system, centre included. The reach checks rely on this.
        EXPECT_EQ(Base(k).mainPlanet, &Base(k));
        EXPECT_EQ(View(k).units_minUpgrade, expected_min_upgrade[k]);
        EXPECT_EQ(Colonies(k).size(), 24U);
    }
    for (size_t n = 0; n < Worldmap::nebulas.size(); ++n) {
        const PlanetBase& nebula = *Worldmap::nebulas[n];
        // Nebula ids follow their place in the list, so the third one has id 1002, well clear of
        // the main planets' ids 0 to 4.
        EXPECT_EQ(nebula.id, 1000 + static_cast<int>(n));
        // An assert rather than an expect, because the next line dereferences the pointer.
        ASSERT_NE(nebula.mainPlanet, nullptr);
        EXPECT_LT(glm::distance(nebula.Position(), nebula.mainPlanet->Position()), 10.0F);
    }
}

// Colony j of a system lies within the reach the player has after j captures, garrisons grow by one per
// colony from 5 (each system 8 higher), and four colonies belong to each civilization in turn.
TEST_F(GalaxyRules, ColoniesOpenOneAfterAnotherAndGrowHarder) {
    // Both counters run on across the systems and do not restart with k. 5 x 24 = 120 colonies at
    // four apiece use up 30 civilizations, so system 1 begins with civilization 6.
    int civ = 0;
    int count = 0;
    for (int k = 0; k < 5; ++k) {
        // Restarts for each system, so its first colony only has to lie away from the main planet
        // itself.
        float previous = 0.0F;
        const std::vector<PlanetBase*> colonies = Colonies(k);
        for (size_t j = 0; j < colonies.size(); ++j) {
            const PlanetBase& colony = *colonies[j];
            const float distance = glm::distance(colony.Position(), Base(k).Position());
            // The order is strict: no two colonies of a system may be equally far out. Other tests
            // pick near and far colonies by index and depend on it.
            EXPECT_GT(distance, previous) << colony.title;
            // The player's reach is 5 and grows by one per owned colony, so colony 0 must be
            // closer than 5 and colony 23 closer than 28. Otherwise the chain of captures would
            // stall there.
            EXPECT_LT(distance, 5.0F + static_cast<float>(j)) << colony.title;
            previous = distance;
            // For example, the first colony of system 2 holds 5 + 16 + 0 = 21 units and the last
            // of system 4 holds 5 + 32 + 23 = 60.
            EXPECT_EQ(colony.unitsMax_default, 5 + 8 * k + static_cast<int>(j)) << colony.title;
            EXPECT_EQ(colony.ownerDefault, civ);
            EXPECT_EQ(colony.unitId_default, civ);
            const std::string name(starhold::CivilizationNames()[static_cast<size_t>(civ)]);
            // The title is the first word of the civilization's name and a number from 1 to 4,
            // such as Grom1. A name without a space is used whole, since substr then gets npos.
            EXPECT_EQ(colony.title, name.substr(0, name.find(' ')) + std::to_string(count + 1));
            EXPECT_GE(colony.default_tex1_id, 1000);
            EXPECT_GE(colony.default_tex2_id, 1000);
            if (++count == 4) {
                count = 0;
                ++civ;
            }
        }
    }
    EXPECT_EQ(civ, 30);
}

// The widest reach of a system (5 + 24 colonies) never touches a base of another system.
TEST_F(GalaxyRules, NoShipReachesAnotherSystem) {
    // Larger than the distances on the map, so the first pair from two systems replaces it.
    float nearest = 1.0e9F;
    for (const PlanetBase* a : Worldmap::objects) {
        for (const PlanetBase* b : Worldmap::objects) {
            // Bases of one system share the same mainPlanet pointer and are skipped, which also
            // leaves out each base paired with itself.
            if (a->mainPlanet != b->mainPlanet) {
                nearest = std::min(nearest, glm::distance(a->Position(), b->Position()));
            }
        }
    }
    EXPECT_GT(nearest, 29.0F);
}

// No booted game is needed: a bare engine with a JSON codec is enough, and each map is passed in
// as text.
TEST(GalaxyData, BrokenDataIsRefusedAndAddsNothing) {
    engine::Engine engine;
    engine::RapidJsonCodec json;
    engine.SetJson(&json);
    // Five usable main planets 90 apart, each owned by the first of its system's six
    // civilizations. The text is a bare JSON member without outer braces, so that galaxy() can
    // splice it in.
    const std::string mains =
        R"("main_planets": [{"position": [0, 0], "ownerDefault": 0, "unitsMax_default": 0},
                            {"position": [90, 0], "ownerDefault": 6, "unitsMax_default": 0},
                            {"position": [180, 0], "ownerDefault": 12, "unitsMax_default": 0},
                            {"position": [270, 0], "ownerDefault": 18, "unitsMax_default": 0},
                            {"position": [360, 0], "ownerDefault": 24, "unitsMax_default": 0}])";
    const std::string colony = R"({"main": 0, "position": [3, 0], "ownerDefault": 0, "unitsMax_default": 5})";
    // Joins the parts into one document. The rest argument follows the nebulas array directly, so
    // it must bring its own leading comma; an empty colonies string gives an empty array.
    auto galaxy = [&](const std::string& main_list, const std::string& colonies, const std::string& rest) {
        return "{\"format\": 1, " + main_list + ", \"colonies\": [" + colonies + "], \"nebulas\": []" + rest +
               "}";
    };
    // From "no colonies" on, each case keeps the good parts and spoils one value: main 7 where the
    // systems are 0 to 4, or owner 30 where the committed map's last civilization is 29.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "galaxy"},
        {"wrong format", R"({"format": 2})"},
        {"four main planets", galaxy(R"("main_planets": [])", colony, ", \"rockets\": 5")},
        {"no colonies", galaxy(mains, "", ", \"rockets\": 5")},
        {"unknown system",
         galaxy(mains, R"({"main": 7, "position": [3, 0], "ownerDefault": 0, "unitsMax_default": 5})",
                ", \"rockets\": 5")},
        {"no position",
         galaxy(mains, R"({"main": 0, "ownerDefault": 0, "unitsMax_default": 5})", ", \"rockets\": 5")},
        {"off the map",
         galaxy(mains, R"({"main": 0, "position": [1e9, 0], "ownerDefault": 0, "unitsMax_default": 5})",
                ", \"rockets\": 5")},
        {"owner beyond the civilizations",
         galaxy(mains, R"({"main": 0, "position": [3, 0], "ownerDefault": 30, "unitsMax_default": 5})",
                ", \"rockets\": 5")},
        {"negative garrison",
         galaxy(mains, R"({"main": 0, "position": [3, 0], "ownerDefault": 0, "unitsMax_default": -5})",
                ", \"rockets\": 5")},
        {"three rockets", galaxy(mains, colony, ", \"rockets\": 3")},
    };
    for (const auto& item : cases) {
        // Each case gets its own node, so the child count below speaks for that one build.
        platform::Node& view = engine.Scenes().Root().AddChild(item.what);
        std::string error;
        EXPECT_FALSE(starhold::BuildGalaxy(item.text, view, nullptr, error)) << item.what;
        EXPECT_FALSE(error.empty()) << item.what;
        // A refusal must not leave a half-built map behind, even when the fault sits late in the
        // data, as the rocket count does.
        EXPECT_EQ(view.ChildCount(), 0U) << item.what << ": " << error;
    }
    // The same data with the faults mended is taken (the planet views are missing here, which is reported).
    platform::Node& view = engine.Scenes().Root().AddChild("good");
    std::string error;
    starhold::BuildGalaxy(galaxy(mains, colony, ", \"rockets\": 5"), view, nullptr, error);
    EXPECT_NE(error.find("no planet view"), std::string::npos) << error;
    // The node shows that the build got past the checks and began to add to the view, which the
    // refused cases above must not do.
    EXPECT_NE(view.Find("planets"), nullptr);
}

// Uses the harness directly, since MapFixture asserts in its SetUp that the game starts, and here
// it must not.
TEST(GalaxyData, AMissingGalaxyStopsTheStartWithAClearError) {
    GameHarness game;
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "starhold-no-galaxy";
    std::filesystem::create_directories(empty);
    engine::AssetResources no_galaxy(empty);
    // The swap has to come before Boot, so that the start looks for its map in the empty folder.
    game.engine.SetResources(&no_galaxy);
    game.http.SetFallback(FakeReply::Text(kServerTime));
    // The resource layer names the file it missed; the game says what it could not start without.
    game.ExpectLog(platform::LogLevel::Error,
                   "Resources: cannot read " + (empty / "scene/galaxy.json").string());
    game.ExpectLog(platform::LogLevel::Error, "Galaxy: cannot read scene/galaxy.json");
    game.Boot();
    // Leaves plenty of frames for a start that wrongly carries on or tries again; the count of
    // exactly one log line below would expose repeated attempts.
    game.RunFrames(600);
    EXPECT_FALSE(game.Started());
    EXPECT_EQ(game.CountLogPrefix("Galaxy: cannot read scene/galaxy.json"), 1);
    EXPECT_EQ(game.LoadingLine(), "galaxy_unreadable");
    EXPECT_FALSE(game.prefs->HasKey("default_user_id")) << "nothing may be written without a map";
    // no_galaxy is declared after game and so is destroyed first. Putting the harness's own
    // resources back keeps the engine from holding a dangling pointer while game is torn down.
    game.engine.SetResources(&game.resources);
}

}  // namespace
}  // namespace testing_support
