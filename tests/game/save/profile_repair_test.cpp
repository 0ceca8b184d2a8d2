// The starting profile of a new game and the repairs that fit a stored profile to the map: array lengths,
// negative storage and the completion of incomplete arrays (nothing the profile holds is lost).
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "game/map/worldmap.h"
#include "game/save/profile_repair.h"
#include "game/save/profile_text.h"
#include "profile_world.h"

namespace starhold {
namespace {

using GameSaveData::AllData;
using GameSaveData::PlanetData;
using GameSaveData::TransportData;
using testing::WorldNow;

// Builds the profile of a new game, damages parts of it in memory or in its stored text, and
// checks that the repair mends the damage and keeps what still fits. Repair first completes the
// arrays whose records belong to map objects, mothers or civilizations, then corrects the arrays
// of fixed length and negative storage. Each repair is judged by the returned flag, by the
// warnings in the log and by the records left in the profile. The parameterized cases clear the
// log after the first repair, because they run a second one on the same profile.
class ProfileRepairTest : public testing::ProfileWorld {
  protected:
    std::unique_ptr<AllData> NewGame() {
        std::unique_ptr<AllData> data = base_.InitialObjectsData(WorldNow());
        // Set by hand, so that the profile looks like one of a started game, which is stored with
        // valid at 1.
        data->valid = 1;
        return data;
    }
    // Both passes of the start, as LoadDefaultProfile runs them.
    bool Repair(AllData& data) {
        const bool completed = CompleteProfile(data, WorldNow());
        // RepairArrays stands on the left of the || so that it runs even when the first pass has
        // already changed something. With the operands swapped, a completed profile would skip the
        // second pass and keep its wrong lengths.
        return RepairArrays(data) || completed;
    }
};

TEST_F(ProfileRepairTest, ANewGameHoldsOneRecordPerMapObjectWithItsSceneDefaults) {
    const std::unique_ptr<AllData> data = NewGame();
    // The array is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(data->planets);
    ASSERT_EQ(data->planets->size(), static_cast<size_t>(kObjects));
    for (int k = 0; k < kObjects; ++k) {
        SCOPED_TRACE(k);
        // A record's index is also its id and the index of its map object; the repair of misplaced
        // records rests on the same rule.
        const PlanetData& record = (*data->planets)[static_cast<size_t>(k)];
        const PlanetBase& base = *Worldmap::objects[static_cast<size_t>(k)];
        EXPECT_EQ(record.id, k);
        EXPECT_EQ(record.owner, base.ownerDefault);
        EXPECT_EQ(record.unit_level, base.unitLevel_default);
        EXPECT_EQ(record.unit_id, base.unitId_default);
        // Main planets and the player's own colony (6) start with the current capacity, enemy colonies with
        // their base garrison.
        const bool garrison = k >= Base::kMainPlanetsCount && k != 6;
        // For k = 5 garrison is true and the base garrison is expected; for k = 0 and k = 6 it is
        // false and the current capacity is expected.
        EXPECT_EQ(record.units, garrison ? base.unitsMax_default : base.unitsMax);
        EXPECT_EQ(record.rebels, 0);
        EXPECT_EQ(record.update.Time(), WorldNow());
        // Planets start with five entries of -1, while the nebulas below start with five zeros.
        EXPECT_EQ(record.terras, std::vector<int>(5, -1));
        // These are the lengths that the repair enforces, so a new game passes it unchanged.
        EXPECT_EQ(record.buildings.size(), k < Base::kMainPlanetsCount ? 10U : 6U);
    }
    ASSERT_EQ(data->mothers->size(), 5U);
    for (int k = 0; k < 5; ++k) {
        const GameSaveData::MotherData& mother = (*data->mothers)[static_cast<size_t>(k)];
        EXPECT_EQ(mother.id, k);
        EXPECT_EQ(mother.s_update.Time(), WorldNow());
        EXPECT_EQ(mother.up_start.Time(), WorldNow());
        EXPECT_EQ(mother.sum_start.Time(), WorldNow());
        EXPECT_EQ(mother.expedition.active, 0);
        EXPECT_EQ(mother.max_bld, -1);
    }
    ASSERT_EQ(data->nebulas->size(), 2U);
    const PlanetData& enemy_nebula = (*data->nebulas)[0];
    const PlanetData& own_nebula = (*data->nebulas)[1];
    // Nebula ids start at 1000, so the nebula in slot 1 has the id 1001.
    EXPECT_EQ(enemy_nebula.id, 1000);
    EXPECT_EQ(own_nebula.id, 1001);
    EXPECT_EQ(enemy_nebula.units, 50);  // base garrison
    EXPECT_EQ(own_nebula.units, 7);     // current capacity
    EXPECT_EQ(enemy_nebula.unit_level, 4);
    EXPECT_EQ(enemy_nebula.update.Time(), WorldNow());
    EXPECT_EQ(enemy_nebula.terras, std::vector<int>(5, 0));

    ASSERT_EQ(data->civilizations->size(), 30U);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ((*data->civilizations)[static_cast<size_t>(i)].id, i);
        EXPECT_EQ((*data->civilizations)[static_cast<size_t>(i)].war, 0);
    }
    ASSERT_EQ(data->transports->size(), 8U);
    // An id of -1 marks an empty slot. All eight slots exist from the start, so a flight fills a
    // slot instead of lengthening the array.
    for (const TransportData& slot : *data->transports) {
        EXPECT_EQ(slot.id, -1);
    }
    ASSERT_EQ(data->asteroids->size(), 5U);
    for (const GameSaveData::AsteroidData& slot : *data->asteroids) {
        EXPECT_EQ(slot.id, -1);
    }
    EXPECT_EQ(data->elements, std::vector<int>(4, 0));
    EXPECT_EQ(data->level, 1);
    EXPECT_EQ(data->last_version, "0");
    // A new game has neither of these, so their absence is checked, not a value inside them.
    EXPECT_FALSE(data->boost);
    EXPECT_FALSE(data->extender);
}

// A change reported here would make the game save and restart although nothing was wrong.
TEST_F(ProfileRepairTest, ANewGameNeedsNoRepair) {
    const std::unique_ptr<AllData> data = NewGame();
    EXPECT_FALSE(Repair(*data));
    EXPECT_TRUE(Warnings().empty());
}

// Needs no fixture, because FixArray is called without a Base object and works on the array alone.
TEST(ProfileFixArray, MissingShorterLongerAndExactArrays) {
    struct Case {
        std::optional<std::vector<int>> in;
        int max;
        std::vector<int> out;
    };
    // With a maximum of 4, a missing array becomes four zeros, two values gain two zeros, six
    // values lose the last two and four stay as they are. A maximum of 0 leaves an array that is
    // present but empty.
    const std::vector<Case> cases = {{std::nullopt, 4, {0, 0, 0, 0}},
                                     {std::vector<int>{3, 4}, 4, {3, 4, 0, 0}},
                                     {std::vector<int>{1, 2, 3, 4, 5, 6}, 4, {1, 2, 3, 4}},
                                     {std::vector<int>{7, 8, 9, 1}, 4, {7, 8, 9, 1}},
                                     {std::vector<int>{5}, 0, {}}};
    for (const Case& c : cases) {
        // FixArray changes its argument in place, so it gets a copy and the case stays intact for
        // the comparison.
        std::optional<std::vector<int>> array = c.in;
        Base::FixArray(array, c.max);
        ASSERT_TRUE(array);
        EXPECT_EQ(*array, c.out) << "max " << c.max;
    }

    // For records, the filler is an empty slot with id -1. The flight in slot 0 must survive, and
    // slots 1 and 2 must not look like flights with id 0.
    TransportData flying(2);
    flying.units = 40;
    std::optional<std::vector<TransportData>> slots = std::vector<TransportData>{flying};
    Base::FixArray(slots, 3);
    ASSERT_EQ(slots->size(), 3U);
    EXPECT_EQ((*slots)[0].id, 2);
    EXPECT_EQ((*slots)[0].units, 40);
    EXPECT_EQ((*slots)[1].id, -1);
    EXPECT_EQ((*slots)[2].id, -1);
}

// One kind of damage and what its repair must report and leave behind.
struct RepairCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(AllData&)> damage;
    // The whole list of warnings in the order they are logged; an extra, missing or reworded one
    // fails the case.
    std::vector<std::string> warnings;
    std::function<void(const AllData&)> check;
};

// Test names show the case name rather than the bytes of the case.
void PrintTo(const RepairCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileRepairCases : public ProfileRepairTest, public ::testing::WithParamInterface<RepairCase> {};

// Applies the damage to a new game, repairs it, and compares the log before looking at the data.
TEST_P(ProfileRepairCases, RepairsWithItsWarningAndKeepsWhatFits) {
    std::unique_ptr<AllData> data = NewGame();
    GetParam().damage(*data);
    EXPECT_TRUE(Repair(*data));
    EXPECT_EQ(Warnings(), GetParam().warnings);
    GetParam().check(*data);
    // Repaired once, the profile is complete.
    log_.Clear();
    // The second repair must find nothing to do. If it reported a change again, each start would
    // count as a repair and lead to another save and restart.
    EXPECT_FALSE(Repair(*data));
}

// Uses the id as the index, so it is valid only while the array is present, long enough and in
// order.
PlanetData& Record(AllData& data, int id) {
    return (*data.planets)[static_cast<size_t>(id)];
}

// The check functions get a const profile and use this overload.
const PlanetData& Record(const AllData& data, int id) {
    return (*data.planets)[static_cast<size_t>(id)];
}

// Short arrays are filled up, long ones are cut at the end, and values that fit keep their places.
// Negative storage changes its sign and is not set to zero: -500 becomes 500.
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileRepairCases,
    ::testing::Values(
        RepairCase{"ShortElements",
                   [](AllData& d) {
                       d.elements = std::vector<int>{3, 4};
                   },
                   {"Fixing elemets array..."},
                   [](const AllData& d) {
                       EXPECT_EQ(d.elements, (std::vector<int>{3, 4, 0, 0}));
                   }},
        RepairCase{"LongElements",
                   [](AllData& d) {
                       d.elements = std::vector<int>{1, 2, 3, 4, 5};
                   },
                   {"Fixing elemets array..."},
                   [](const AllData& d) {
                       EXPECT_EQ(d.elements, (std::vector<int>{1, 2, 3, 4}));
                   }},
        RepairCase{"MissingElements",
                   [](AllData& d) { d.elements.reset(); },
                   {"Fixing elemets array..."},
                   [](const AllData& d) { EXPECT_EQ(d.elements, std::vector<int>(4, 0)); }},
        RepairCase{"ShortTransports",
                   [](AllData& d) {
                       // Three slots remain, the first of them in flight with 30 units. The repair
                       // must add five empty slots behind them.
                       d.transports->resize(3);
                       (*d.transports)[0] = TransportData(0);
                       (*d.transports)[0].units = 30;
                   },
                   {"Fixing ships array..."},
                   [](const AllData& d) {
                       // The size is asserted first, because index 7 is read below.
                       ASSERT_EQ(d.transports->size(), 8U);
                       EXPECT_EQ((*d.transports)[0].units, 30);
                       EXPECT_EQ((*d.transports)[7].id, -1);
                   }},
        RepairCase{"MissingAsteroids",
                   [](AllData& d) { d.asteroids.reset(); },
                   {"Fixing asteroids array..."},
                   [](const AllData& d) { EXPECT_EQ(d.asteroids->size(), 5U); }},
        RepairCase{"LongAsteroids",
                   [](AllData& d) { d.asteroids->resize(7); },
                   {"Fixing asteroids array..."},
                   [](const AllData& d) { EXPECT_EQ(d.asteroids->size(), 5U); }},
        RepairCase{"EightMainBuildings",
                   [](AllData& d) { Record(d, 1).buildings = {1, 2, 3, 4, 5, 6, 7, 8}; },
                   {"Fixing main bld array..."},
                   [](const AllData& d) {
                       // A main planet has ten building entries, so the eight stored ones are
                       // followed by two zeros.
                       EXPECT_EQ(Record(d, 1).buildings, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0}));
                   }},
        RepairCase{"ColonyWithMainPlanetBuildings",
                   [](AllData& d) {
                       // One colony is too long and the other too short. The warning is logged
                       // once for each record, hence twice.
                       Record(d, 5).buildings = std::vector<int>(10, 1);
                       Record(d, 12).buildings = {2};
                   },
                   {"Fixing def bld array...", "Fixing def bld array..."},
                   [](const AllData& d) {
                       // Ten ones are cut to six, and the single 2 is followed by five zeros.
                       EXPECT_EQ(Record(d, 5).buildings, std::vector<int>(6, 1));
                       EXPECT_EQ(Record(d, 12).buildings, (std::vector<int>{2, 0, 0, 0, 0, 0}));
                   }},
        RepairCase{"NegativeStorage",
                   [](AllData& d) { (*d.mothers)[2].storage = -500; },
                   {"Fixing negative storage..."},
                   [](const AllData& d) { EXPECT_EQ((*d.mothers)[2].storage, 500); }}),
    [](const ::testing::TestParamInfo<RepairCase>& param_info) { return param_info.param.name; });

// Incomplete arrays are completed: entries whose id names a slot go there, gaps get the starting record of
// that object, and what has no slot of its own is counted as dropped.
TEST_F(ProfileRepairTest, AShortPlanetsArrayKeepsItsRecordsAndGetsTheMissingObjects) {
    std::unique_ptr<AllData> data = NewGame();
    // Record 6 is the last one that the cut to seven leaves, so its values show that a kept record
    // is not replaced by a starting one.
    Record(*data, 6).units = 99;
    Record(*data, 6).renamed = "Home";
    data->planets->resize(7);
    EXPECT_TRUE(Repair(*data));
    // The 7 kept and 8 created records add up to the 15 objects of the test map.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Fixing planets array... kept 7, created 8, dropped 0"});
    ASSERT_EQ(data->planets->size(), static_cast<size_t>(kObjects));
    EXPECT_EQ(Record(*data, 6).units, 99);
    EXPECT_EQ(Record(*data, 6).renamed, "Home");
    for (int k = 7; k < kObjects; ++k) {
        EXPECT_EQ(Record(*data, k).id, k);
        EXPECT_EQ(Record(*data, k).owner, Worldmap::objects[static_cast<size_t>(k)]->ownerDefault);
        EXPECT_EQ(Record(*data, k).update.Time(), WorldNow());
    }
}

TEST_F(ProfileRepairTest, NullAndMisplacedPlanetRecordsOfAStoredTextAreRebuiltInPlace) {
    std::unique_ptr<AllData> data = NewGame();
    // The name marks the end of record 9 in the text, so that the expression below can find where
    // the record stops.
    Record(*data, 9).renamed = "LOST";
    Record(*data, 3).units = 77;
    Record(*data, 4).units = 88;
    // The records now lie in each other's slots but keep their ids, and the repair has to go by
    // the ids.
    std::swap(Record(*data, 3), Record(*data, 4));
    // Record 9 is stored as null, as a damaged save may hold it.
    std::string text = GameSaveData::ProfileToText(*data, codec_);
    text = std::regex_replace(text, std::regex(R"(\{"id":9,.*?"renamed":"LOST"\})"), "null");
    // Without this check, an expression that matched nothing would leave the record whole and the
    // test would no longer cover a null entry.
    ASSERT_EQ(text.find("LOST"), std::string::npos);
    std::unique_ptr<AllData> read = GameSaveData::ProfileFromText(text, codec_).data;
    ASSERT_NE(read, nullptr);

    EXPECT_TRUE(Repair(*read));
    // Fourteen records are kept, the two swapped ones among them. The null entry names no slot of
    // its own and is dropped, and slot 9 gets a new record, which makes 15 again.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Fixing planets array... kept 14, created 1, dropped 1"});
    // The record with 77 units was stored in slot 4 and is back at the index of its id.
    EXPECT_EQ(Record(*read, 3).units, 77);
    EXPECT_EQ(Record(*read, 4).units, 88);
    EXPECT_EQ(Record(*read, 9).id, 9);
    EXPECT_EQ(Record(*read, 9).owner, 9);
    EXPECT_EQ(Record(*read, 9).terras, std::vector<int>(5, -1));
    EXPECT_EQ(Record(*read, 0).owner, -1);  // the null entry did not replace main planet 0
}

TEST_F(ProfileRepairTest, ShortMothersCivilizationsAndMissingNebulasAreCompleted) {
    std::unique_ptr<AllData> data = NewGame();
    (*data->mothers)[1].score = 5000;
    // Cut after the score was set, so mother 1 is among the three that remain.
    data->mothers->resize(3);
    (*data->civilizations)[4].war = 3;
    data->civilizations->resize(10);
    data->nebulas.reset();
    EXPECT_TRUE(Repair(*data));
    // The order of the warnings is the order in which the arrays are completed. Kept and created
    // add up to the full sizes: 0 + 2, 3 + 2 and 10 + 20.
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{"Fixing nebulas array... kept 0, created 2, dropped 0",
                                        "Fixing mothers array... kept 3, created 2, dropped 0",
                                        "Fixing civilizations array... kept 10, created 20, dropped 0"}));
    ASSERT_EQ(data->mothers->size(), 5U);
    EXPECT_EQ((*data->mothers)[1].score, 5000);
    EXPECT_EQ((*data->mothers)[4].id, 4);
    // A created mother starts at the time of the repair, as in a new game.
    EXPECT_EQ((*data->mothers)[4].s_update.Time(), WorldNow());
    ASSERT_EQ(data->civilizations->size(), 30U);
    EXPECT_EQ((*data->civilizations)[4].war, 3);
    EXPECT_EQ((*data->civilizations)[29].id, 29);
    ASSERT_EQ(data->nebulas->size(), 2U);
    EXPECT_EQ((*data->nebulas)[1].id, 1001);
}

// Unlike elements or asteroids, planets beyond the expected count are not cut off, and they do not
// count as damage.
TEST_F(ProfileRepairTest, RecordsForALargerMapAreKept) {
    std::unique_ptr<AllData> data = NewGame();
    // The added record has the id 15, one past the last object of the test map.
    data->planets->push_back(PlanetData(kObjects));
    data->planets->back().units = 5;
    EXPECT_FALSE(Repair(*data));
    ASSERT_EQ(data->planets->size(), static_cast<size_t>(kObjects + 1));
    EXPECT_EQ(data->planets->back().units, 5);
}

}  // namespace
}  // namespace starhold
