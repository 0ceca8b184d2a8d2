// The small profile fixture shared by the save tests.
#include "profile_fixture.h"

#include "game/save/text_escaping.h"

namespace starhold::testing {

using namespace GameSaveData;

// Builds a profile in memory from fixed values, so tests that save, load or compare it get the
// same data on every run. Every time stamp set here is an offset from this one moment, mostly
// through Ago(), and never from the real clock. Small builders make one record each, and
// SmallProfile() assembles them into a new object that the caller owns and may change freely.
DateTime FixtureNow() {
    return DateTime::FromCivil(2026, 12, 23, 1, 38, 30);
}

namespace {

// Fractions are kept on purpose: Ago(12.5) is 01:38:17.5, so a format that drops parts of a second
// shows up.
DateTime Ago(double seconds) {
    return FixtureNow() - TimeSpan::FromSeconds(seconds);
}

MotherData FirstMother() {
    MotherData mother(0);
    mother.s_update.SetTime(Ago(12.5));
    // This and the score below exceed 32 bits, so narrowing either one on the way to text or back
    // changes it.
    mother.storage = 123456789012;
    mother.score = 9876543210;
    mother.max_bld = 6;
    mother.expedition = Expedition(Ago(3600), 275);
    mother.exp_price = 250000;
    mother.upgrading = 1;
    mother.cur_upgr = 4;
    mother.up_start.SetTime(Ago(600));
    mother.summoning = 35;
    mother.sum_start.SetTime(Ago(90));
    return mother;
}

PlanetData MainPlanet(int id, int owner, int units) {
    PlanetData planet(id);
    planet.owner = owner;
    planet.units = units;
    planet.unit_level = 4;
    planet.unit_id = 1004;
    planet.update.SetTime(Ago(1));
    planet.protein = 55;
    planet.buildings = {12, 10, 8, 6, 4, 2, 1, 0, 0, 0};
    planet.terras = {2, 1, -1, 3, 0};
    return planet;
}

PlanetData Colony() {
    PlanetData colony(2);
    colony.owner = -1;
    colony.units = 18;
    colony.unit_level = 3;
    colony.unit_id = 1003;
    colony.update.SetTime(Ago(2));
    colony.rebels = 7;
    colony.protein = 3;
    colony.buildings = {0, 2, 1, 0, 0, 1};
    colony.terras = {-1, -1, 4, -1, -1};
    colony.capture_prize = 1;
    // The field holds the escaped form, while kRenamedColony is the raw UTF-8 name, so the two are
    // not equal as strings.
    colony.renamed = MyTools::EncodeNonAsciiCharacters(kRenamedColony);
    return colony;
}

PlanetData Nebula() {
    PlanetData nebula(1000);
    nebula.owner = 4;
    nebula.units = 300;
    nebula.unit_level = 2;
    nebula.unit_id = 4;
    nebula.update.SetTime(Ago(30));
    // Parentheses matter: this makes six zeros, whereas braces would make a list of the two values
    // 6 and 0.
    nebula.buildings = std::vector<int>(6, 0);
    return nebula;
}

TransportData Ship() {
    TransportData ship(0);
    ship.owner = -1;
    ship.units = 40;
    ship.unit_level = 4;
    ship.unit_id = 1004;
    ship.start.SetTime(Ago(30));
    ship.from_id = 0;
    // Planet 2 is the colony, so the flight links two planets that are both in the profile.
    ship.to_id = 2;
    ship.warp = 0.5F;
    ship.x = 12.25F;
    // Unlike 0.5 and 12.25, -3.1 has no exact float form, so it tests how floats are written and
    // read back.
    ship.y = -3.1F;
    return ship;
}

AsteroidData Asteroid() {
    AsteroidData asteroid(0);
    asteroid.owner = 3;
    asteroid.units = 25;
    asteroid.start.SetTime(Ago(4));
    asteroid.to_id = 1;
    asteroid.x = -40.0F;
    asteroid.y = 0.1F;
    return asteroid;
}

}  // namespace

std::unique_ptr<AllData> SmallProfile() {
    auto data = std::make_unique<AllData>();
    data->gameplay.SetTime(TimeSpan::FromSeconds(93784.5));  // 1 day 2 h 3 min 4.5 s
    data->gameplay.SetUnfixedTime(TimeSpan::FromHours(3));
    data->cur_g = 240;
    data->got_g_free = 90;
    data->got_g = 500;
    data->level = 12;
    data->elements = std::vector<int>{3, 0, 7, 1};
    // The optional parts must be created before their members are set through the arrow.
    data->extender.emplace();
    data->extender->permanent = 1;
    data->extender->end.SetTime(Ago(86400));
    data->boost.emplace();
    data->boost->id = 3;
    data->boost->end.SetTime(FixtureNow() + TimeSpan::FromHours(2));
    data->prem_rocket = 1;
    data->app_rated = 3;
    data->rated_ver = 14;
    data->firstBld = 1;
    data->free_extender = 1;
    data->free_boost = 2;

    data->mothers.emplace();
    data->mothers->push_back(FirstMother());
    // Apart from its time stamp this one keeps its defaults, next to a first one that is filled
    // in.
    MotherData second(1);
    second.s_update.SetTime(Ago(5));
    data->mothers->push_back(second);

    data->planets = std::vector<PlanetData>{MainPlanet(0, -1, 120), MainPlanet(1, 2, 60), Colony()};
    data->nebulas = std::vector<PlanetData>{Nebula()};
    data->civilizations.emplace();
    for (int i = 0; i < 30; ++i) {
        // Indexes 2, 9, 16 and 23 get 1 and the rest 0, so a shifted or reordered list is noticed.
        data->civilizations->emplace_back(i, i % 7 == 2 ? 1 : 0);
    }
    // The second entry is a default one, so the list holds an unused slot beside the real flight.
    data->transports = std::vector<TransportData>{Ship(), TransportData()};
    data->asteroids = std::vector<AsteroidData>{Asteroid()};
    data->achivs = std::vector<std::string>{"FirstColony", "FirstTerraform", "Planet1"};
    data->last_version = "1.4.2";
    data->valid = 1;
    data->playtime_fixed = 1;
    data->latest_time.SetTime(Ago(0.5));
    return data;
}

}  // namespace starhold::testing
