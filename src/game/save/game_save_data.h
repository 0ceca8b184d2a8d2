// The saved records of a profile: one tree rooted in AllData, written and read field by field in the order
// VisitFields names them (fields of a base record first).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/save/time_records.h"

namespace starhold::GameSaveData {

// A timed bonus: the production boost or the storage extender.
struct Boost {
    int id = 1;         // kind of the boost: its production multiplier
    int permanent = 0;  // 1 when the bonus never expires
    MyDateTime end;     // when the bonus ends

    template <class V>
    void VisitFields(V& v) {
        v("id", id);
        v("permanent", permanent);
        v("end", end);
    }
};

// The relation to one enemy civilization.
struct Civ {
    int id = 0;   // civilization id, 0..29
    int war = 0;  // war state

    Civ() = default;
    Civ(int civ_id, int war_state) : id(civ_id), war(war_state) {}

    template <class V>
    void VisitFields(V& v) {
        v("id", id);
        v("war", war);
    }
};

// The common head of map-object records.
struct BasicData {
    int id = 0;     // map object id (nebulas from the registry's nebula offset) or transport/asteroid slot
    int owner = 0;  // negative: the player; 0..29: an enemy civilization
    int units = 0;  // units stationed or carried
    int unit_level = 0;  // upgrade level of those units
    int unit_id = 0;     // kind of those units

    template <class V>
    void VisitFields(V& v) {
        v("id", id);
        v("owner", owner);
        v("units", units);
        v("unit_level", unit_level);
        v("unit_id", unit_id);
    }
};

// One map object: a main planet, a colony or a nebula.
struct PlanetData : BasicData {
    static constexpr int kMainBuildingKinds = 10;
    static constexpr int kTerraLayers = 5;

    MyDateTime update;  // the object's last timed update
    int rebels = 0;
    int protein = 0;
    // Main planet: count of each of the 10 building kinds; other objects: count of each defence building.
    std::vector<int> buildings = std::vector<int>(kMainBuildingKinds, 0);
    // Chosen terraforming option per layer; -1 = untouched.
    std::vector<int> terras = std::vector<int>(kTerraLayers, 0);
    int capture_prize = 0;               // 1 once the capture prize was taken
    std::optional<std::string> renamed;  // name given by the player, escaped; none or empty = own name

    PlanetData() = default;
    explicit PlanetData(int object_id) { id = object_id; }

    template <class V>
    void VisitFields(V& v) {
        BasicData::VisitFields(v);
        v("update", update);
        v("rebels", rebels);
        v("protein", protein);
        v("buildings", buildings);
        v("terras", terras);
        v("capture_prize", capture_prize);
        v("renamed", renamed);
    }
};

// An expedition from a main planet.
struct Expedition {
    int active = 0;    // 1 while an expedition runs
    MyDateTime start;  // when it started
    int dir = 0;       // direction in degrees, 0..359

    Expedition() = default;
    Expedition(DateTime started, int direction_degrees) : active(1), dir(direction_degrees) {
        start.SetTime(started);
    }

    template <class V>
    void VisitFields(V& v) {
        v("active", active);
        v("start", start);
        v("dir", dir);
    }
};

// One main planet's economy and barracks.
struct MotherData {
    int id = 0;              // main planet id 0..4
    MyDateTime s_update;     // when the storage was last computed
    int64_t storage = 0;     // resource waiting in the storage
    int64_t score = 0;       // the planet's spendable balance
    int max_bld = -1;        // highest building kind allowed; -1 = the planet's initial value
    Expedition expedition;   // running expedition
    int64_t exp_price = -1;  // price of the next expedition; <= 0 = the planet's base price
    int upgrading = 0;       // 1 while a units upgrade runs
    int cur_upgr = -1;       // units upgrade level reached
    MyDateTime up_start;     // when the running upgrade started
    int summoning = 0;       // units being summoned; 0 = none
    MyDateTime sum_start;    // when the summoning started

    MotherData() = default;
    explicit MotherData(int planet_id) : id(planet_id) {}

    template <class V>
    void VisitFields(V& v) {
        v("id", id);
        v("s_update", s_update);
        v("storage", storage);
        v("score", score);
        v("max_bld", max_bld);
        v("expedition", expedition);
        v("exp_price", exp_price);
        v("upgrading", upgrading);
        v("cur_upgr", cur_upgr);
        v("up_start", up_start);
        v("summoning", summoning);
        v("sum_start", sum_start);
    }
};

// One flying object; an empty slot has id -1.
struct UniversalTransportData : BasicData {
    MyDateTime start;   // launch time
    int from_id = -1;   // map object it left
    int to_id = -1;     // map object it flies to
    float warp = 0.0F;  // warp applied
    float x = 0.0F;     // position on the map, x
    float y = 0.0F;     // position on the map, y

    UniversalTransportData() { id = -1; }
    explicit UniversalTransportData(int slot_id) { id = slot_id; }

    template <class V>
    void VisitFields(V& v) {
        BasicData::VisitFields(v);
        v("start", start);
        v("from_id", from_id);
        v("to_id", to_id);
        v("warp", warp);
        v("x", x);
        v("y", y);
    }
};

// A ship, cruiser or rocket slot.
struct TransportData : UniversalTransportData {
    using UniversalTransportData::UniversalTransportData;
};

// An asteroid slot.
struct AsteroidData : UniversalTransportData {
    using UniversalTransportData::UniversalTransportData;
};

// The root of the profile. A profile with valid = 0 is never saved.
struct AllData {
    PlayTime gameplay;                         // total play time
    int cur_g = 0;                             // gold balance
    int got_g_free = 0;                        // free starting gold already granted
    int got_g = 0;                             // gold ever added
    int level = 1;                             // player level
    std::optional<std::vector<int>> elements;  // stock of each terraforming element
    std::optional<Boost> extender;             // storage extender; none = no extender
    std::optional<Boost> boost;                // production boost; none = no boost
    int prem_rocket = 0;                       // premium rocket owned
    int app_rated = 0;                         // rating prompt: 2 = rated, reward pending; 3 = reward given
    int rated_ver = 0;                         // rating prompt bookkeeping
    int firstBld = 0;                          // first-building award given
    int free_extender = 0;                     // carried over from the old save format
    int free_boost = 0;                        // kept for the text form only
    std::optional<std::vector<MotherData>> mothers;        // one per main planet, index = id
    std::optional<std::vector<PlanetData>> planets;        // one per map object, index = id
    std::optional<std::vector<PlanetData>> nebulas;        // one per nebula
    std::optional<std::vector<Civ>> civilizations;         // one per enemy civilization
    std::optional<std::vector<TransportData>> transports;  // one slot per possible ship
    std::optional<std::vector<AsteroidData>> asteroids;    // one slot per possible asteroid
    std::optional<std::vector<std::string>> achivs;        // achievements unlocked locally
    std::string last_version = "0";                        // version text of the game that saved last
    int valid = 0;                                         // 1 once the profile is complete
    int playtime_fixed = 0;                                // 1 after the cloud save reset the play time
    // The latest time the profile's rules measured against; never set in a profile from before it existed.
    MyDateTime latest_time;
    // Not saved: how far this run moved the trusted time forward to keep it from falling behind latest_time.
    TimeSpan _time_shift{};

    template <class V>
    void VisitFields(V& v) {
        v("gameplay", gameplay);
        v("cur_g", cur_g);
        v("got_g_free", got_g_free);
        v("got_g", got_g);
        v("level", level);
        v("elements", elements);
        v("extender", extender);
        v("boost", boost);
        v("prem_rocket", prem_rocket);
        v("app_rated", app_rated);
        v("rated_ver", rated_ver);
        v("firstBld", firstBld);
        v("free_extender", free_extender);
        v("free_boost", free_boost);
        v("mothers", mothers);
        v("planets", planets);
        v("nebulas", nebulas);
        v("civilizations", civilizations);
        v("transports", transports);
        v("asteroids", asteroids);
        v("achivs", achivs);
        v("last_version", last_version);
        v("valid", valid);
        v("playtime_fixed", playtime_fixed);
        v("latest_time", latest_time);
    }
};

}  // namespace starhold::GameSaveData
