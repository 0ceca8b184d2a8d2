// The old storage format: each value under its own preference key ("PB<id>units", "p<id>Score", ...),
// read once into the record tree.
#include "game/save/profile_conversion.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/preferences.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/save/profile_repair.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

using GameSaveData::AllData;
using GameSaveData::MotherData;
using GameSaveData::PlanetData;
using GameSaveData::TransportData;

namespace {

constexpr int kOldMinBoostKind = 3;  // old boost kinds below this were the double boost
constexpr int kDoubleBoostKind = 2;

platform::PreferenceStore& Prefs() {
    return *platform::Current().prefs;
}

std::string Key(std::string_view prefix, int id, std::string_view suffix) {
    std::string key(prefix);
    key += std::to_string(id);
    key += suffix;
    return key;
}

// The int under `key` when it is stored; `field` is left alone otherwise.
void ReadIntIfPresent(platform::PreferenceStore& prefs, const std::string& key, int& field) {
    if (prefs.HasKey(key)) {
        field = prefs.GetInt(key, field);
    }
}

// Main planet `id` from the old "p<id>..." keys; `record` is the planet's map record being built.
MotherData ConvertMother(platform::PreferenceStore& prefs, const PlanetBase& base, int id,
                         PlanetData& record) {
    const auto key = [id](std::string_view suffix) { return Key("p", id, suffix); };
    MotherData mother(id);
    record.owner = prefs.GetInt(key("Unlock"), 0) == 1 || record.owner < 0 ? -1 : base.ownerDefault;
    mother.max_bld = prefs.GetInt(key("maxBldId"), -1);
    if (mother.max_bld < 0) {
        // An old "maxBldId" below 0 becomes the planet's initial kind from its economy table.
        mother.max_bld = Planet::InitialMaxBuildingId(id);
    }
    mother.storage = ReadOldInt64(prefs, key("StorageAmnt"));
    if (const auto stored = ReadOldDate(prefs, key("StorageTime"))) {
        mother.s_update.SetTime(*stored);
    }
    record.buildings.assign(PlanetData::kMainBuildingKinds, 0);
    for (int j = 0; j < PlanetData::kMainBuildingKinds; ++j) {
        record.buildings[static_cast<size_t>(j)] = prefs.GetInt(key("BldNum" + std::to_string(j)), 0);
    }
    mother.score = ReadOldInt64(prefs, key("Score"));
    if (const auto started = ReadOldDate(prefs, key("expedition"))) {
        mother.expedition = GameSaveData::Expedition(*started, prefs.GetInt(key("expPoint"), 0));
    }
    mother.exp_price = ReadOldInt64(prefs, key("expeditionPrice"));
    // Without a planet view the record's own default stands (it reads as the planet's starting level).
    const int min_upgrade = base.realPlanet != nullptr ? base.realPlanet->units_minUpgrade : mother.cur_upgr;
    mother.cur_upgr = prefs.GetInt(key("unitsUpgrade"), min_upgrade);
    if (const auto started = ReadOldDate(prefs, key("unitsUpgradeUpTime"))) {
        mother.up_start.SetTime(*started);
        mother.upgrading = 1;
    }
    if (const auto started = ReadOldDate(prefs, key("unitsSummonUpTime"))) {
        mother.sum_start.SetTime(*started);
        mother.summoning = prefs.GetInt(key("unitsSummon"), 0);
    }
    return mother;
}

}  // namespace

std::optional<DateTime> ReadOldDate(platform::PreferenceStore& prefs, std::string_view key) {
    if (!prefs.HasKey(key)) {
        return std::nullopt;
    }
    return DateTime::Parse(prefs.GetString(key));
}

int64_t ReadOldInt64(platform::PreferenceStore& prefs, std::string_view key) {
    const std::string text = prefs.GetString(key);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() ? value : 0;
}

bool HasUnconvertedOldFormat(platform::PreferenceStore& prefs) {
    return prefs.HasKey("p0Unlock") && prefs.GetInt("new_data_format", 0) != 1;
}

std::vector<PlanetData> Base::ConvertPlanets(std::vector<MotherData>& mothers, DateTime now) {
    platform::PreferenceStore& prefs = Prefs();
    mothers.clear();
    for (int k = 0; k < kMainPlanetsCount; ++k) {
        mothers.emplace_back(k);
    }
    std::vector<PlanetData> planets;
    planets.reserve(Worldmap::objects.size());
    for (size_t index = 0; index < Worldmap::objects.size(); ++index) {
        const PlanetBase& base = *Worldmap::objects[index];
        const int id = static_cast<int>(index);
        const bool nebula = base.IsNebula();
        const bool main = id < kMainPlanetsCount;
        const auto key = [id](std::string_view suffix) { return Key("PB", id, suffix); };

        PlanetData record(id);
        if (!nebula) {
            ReadIntIfPresent(prefs, key("owner"), record.owner);
        }
        if (prefs.HasKey(key("units"))) {
            record.units = prefs.GetInt(key("units"), 0);
        } else if (!main && record.owner >= 0) {
            record.units = base.unitsMax_default;
        }
        record.capture_prize = prefs.GetInt(key("GotPrize"), 0);
        if (!nebula) {
            ReadIntIfPresent(prefs, key("unit_id"), record.unit_id);
            ReadIntIfPresent(prefs, key("unit_level"), record.unit_level);
        }
        if (!prefs.HasKey(key("unitsUpTime"))) {
            record.update.SetTime(now);
        } else if (const auto updated = ReadOldDate(prefs, key("unitsUpTime"))) {
            record.update.SetTime(*updated);
        }
        record.terras = {prefs.GetInt(key("terraTex1"), base.default_tex1_id),
                         prefs.GetInt(key("terraTex2"), base.default_tex2_id),
                         prefs.GetInt(key("terraMask"), base.default_mask_id),
                         prefs.GetInt(key("terraTree"), base.default_tree_id),
                         prefs.GetInt(key("terraBldCol"), base.default_color_id)};
        if (main) {
            mothers[index] = ConvertMother(prefs, base, id, record);
        } else {
            // Entry 0 (houses) did not exist in the old format.
            record.buildings.assign(static_cast<size_t>(BuildingSlots(id)), 0);
            for (size_t b = 1; b < record.buildings.size(); ++b) {
                record.buildings[b] = prefs.GetInt(key("bld" + std::to_string(b)), 0);
            }
            if (!nebula) {
                record.rebels = static_cast<int>(prefs.GetFloat(key("localEvil"), 0.0F));
            }
        }
        planets.push_back(std::move(record));
    }
    return planets;
}

std::vector<TransportData> Base::ConvertTransports() {
    platform::PreferenceStore& prefs = Prefs();
    std::vector<TransportData> slots(static_cast<size_t>(Worldmap::TotalShipsNum()));
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string key = "transport" + std::to_string(i);
        if (!prefs.HasKey(key)) {
            continue;
        }
        const auto launched = ReadOldDate(prefs, key + "launchTime");
        if (!launched) {
            continue;  // a flight without a launch time cannot be placed: the slot stays empty
        }
        TransportData slot(prefs.GetInt(key, -1));
        slot.start.SetTime(*launched);
        slot.from_id = prefs.GetInt(key + "fromID", -1);
        slot.to_id = prefs.GetInt(key + "toID", -1);
        slot.units = prefs.GetInt(key + "units", 0);
        slot.unit_id = prefs.GetInt(key + "unitID", 0);
        slot.unit_level = prefs.GetInt(key + "unitLevel", 0);
        slot.owner = prefs.GetInt(key + "owner", 0);
        slot.warp = prefs.GetFloat(key + "warp", 0.0F);
        slots[i] = slot;
    }
    return slots;
}

void ConvertOldFormat(Base& base, platform::PreferenceStore& prefs, DateTime now) {
    base.need_restart = true;
    platform::LogInfo("Base:  Converting old format");
    auto data = std::make_unique<AllData>();
    data->nebulas = base.InitialNebulas(now);
    std::vector<MotherData> mothers;
    data->planets = base.ConvertPlanets(mothers, now);
    data->mothers = std::move(mothers);
    data->transports = base.ConvertTransports();

    data->app_rated = prefs.GetInt("rated", 0);
    data->free_extender = prefs.GetInt("free_time", 0);
    data->prem_rocket = prefs.GetInt("premiumRocket", 0);
    data->level = prefs.GetInt("level", 1);
    base.level = data->level;
    data->firstBld = prefs.GetInt("firstBld_done", 0);
    data->got_g_free = prefs.GetInt("gotFreeGold", 0);
    data->cur_g = prefs.GetInt("goldNum", 0);

    // Every converted player keeps the storage extender for good.
    GameSaveData::Boost extender;
    extender.permanent = 1;
    data->extender = extender;

    if (const auto boost_end = ReadOldDate(prefs, "boostTime")) {
        int kind = prefs.GetInt("boostId", 1);
        if (kind < kOldMinBoostKind) {
            kind = kDoubleBoostKind;
        }
        base.saved_boost_id = kind;
        GameSaveData::Boost boost;
        boost.id = kind;
        boost.end.SetTime(*boost_end);
        data->boost = boost;
    }

    data->elements.emplace();
    for (int i = 0; i < ElementKinds(); ++i) {
        data->elements->push_back(prefs.GetInt("terraElement" + std::to_string(i), 0));
    }
    data->civilizations.emplace();
    for (int id = 0; id < Civilization::kCount; ++id) {
        data->civilizations->emplace_back(id, prefs.GetInt(Key("civ_", id, "_war"), 0));
    }
    data->valid = 1;
    Player::SetGameData(std::move(data));
    platform::LogInfo("Base: Data converted");
    prefs.SetInt("new_data_format", 1);
}

}  // namespace starhold
