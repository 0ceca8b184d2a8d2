// The profile text fuzzer's work on one input: read, write and read again, repair, and the time reads.
#include "profile_text_target.h"

#include <memory>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/save/profile_repair.h"
#include "game/save/profile_text.h"
#include "game/save/profile_time.h"
#include "platform/services.h"

namespace starhold::fuzz {

namespace {

using GameSaveData::AllData;
using GameSaveData::MyDateTime;

constexpr int kColonies = 6;  // two in each of the first three systems
constexpr int kNebulas = 2;

// The galaxy and the services live for the whole process, as the game's do for a run.
struct World {
    engine::RapidJsonCodec codec;
    Base base;
    std::vector<std::unique_ptr<Planet>> views;
    std::vector<std::unique_ptr<PlanetBase>> bases;
};

World* world = nullptr;

DateTime Now() {
    return DateTime::FromCivil(2026, 12, 23, 1, 38, 30);
}

std::unique_ptr<PlanetBase> NewBase(ObjectType type, int id, PlanetBase* main) {
    auto base = std::make_unique<PlanetBase>();
    base->type = type;
    base->id = id;
    base->mainPlanet = main != nullptr ? main : base.get();
    base->ownerDefault = id == 0 ? -1 : id % 30;
    base->unitsMax = 3;
    base->unitsMax_default = 10 + id % 7;
    return base;
}

// Ids in order from `offset`, each record at its slot: what the repairs promise for the first `count`.
template <class T>
bool InPlace(const std::optional<std::vector<T>>& list, size_t count, int offset) {
    if (!list || list->size() < count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if ((*list)[i].id != offset + static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}

template <class T>
bool HasLength(const std::optional<std::vector<T>>& list, int length) {
    return list && list->size() == static_cast<size_t>(length);
}

// The stamps every timed rule measures from.
std::vector<const MyDateTime*> Stamps(const AllData& data) {
    std::vector<const MyDateTime*> stamps = {&data.latest_time};
    for (const auto* bonus : {&data.boost, &data.extender}) {
        if (*bonus) {
            stamps.push_back(&(*bonus)->end);
        }
    }
    if (data.mothers) {
        for (const GameSaveData::MotherData& mother : *data.mothers) {
            stamps.insert(stamps.end(),
                          {&mother.s_update, &mother.expedition.start, &mother.up_start, &mother.sum_start});
        }
    }
    for (const auto* list : {&data.planets, &data.nebulas}) {
        if (*list) {
            for (const GameSaveData::PlanetData& record : **list) {
                stamps.push_back(&record.update);
            }
        }
    }
    return stamps;
}

}  // namespace

void PrepareProfileWorld() {
    if (world != nullptr) {
        return;
    }
    world = new World();  // never freed: the statics below point into it until the process ends
    platform::Services services;
    services.json = &world->codec;  // the log slot stays empty: its lines are dropped
    platform::Install(services);
    world->base.PrepareTerraElements();
    world->base.PrepareDefences();
    for (int id = 0; id < Base::kMainPlanetsCount + kColonies; ++id) {
        const bool main = id < Base::kMainPlanetsCount;
        PlanetBase* system = main ? nullptr : world->bases[static_cast<size_t>(id % 3)].get();
        world->bases.push_back(NewBase(ObjectType::Planet, id, system));
        if (main) {
            auto view = std::make_unique<Planet>();
            view->id = id;
            world->bases.back()->realPlanet = view.get();
            world->views.push_back(std::move(view));
        }
        Worldmap::objects.push_back(world->bases.back().get());
    }
    for (int i = 0; i < kNebulas; ++i) {
        world->bases.push_back(NewBase(ObjectType::Nebula, Worldmap::nebulas_id_offset + i,
                                       world->bases[static_cast<size_t>(i)].get()));
        Worldmap::nebulas.push_back(world->bases.back().get());
    }
}

std::vector<std::string> ReadProfileText(std::string_view text) {
    std::vector<std::string> broken;
    const auto check = [&broken](bool held, const char* what) {
        if (!held) {
            broken.emplace_back(what);
        }
    };
    platform::JsonCodec& codec = world->codec;
    GameSaveData::ProfileReadResult read = GameSaveData::ProfileFromText(text, codec);
    if (read.data == nullptr) {
        check(!read.error.empty(), "a text that does not read gives no reason");
        return broken;
    }
    AllData& data = *read.data;

    // What the game writes is ASCII and reads back to the very same text.
    const std::string written = GameSaveData::ProfileToText(data, codec);
    bool ascii = true;
    for (const char c : written) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    check(ascii, "the written text is not ASCII");
    const GameSaveData::ProfileReadResult again = GameSaveData::ProfileFromText(written, codec);
    check(again.data != nullptr, "the written text does not read");
    if (again.data != nullptr) {
        check(GameSaveData::ProfileToText(*again.data, codec) == written,
              "the written text reads back changed");
    }

    // The start's repairs fit the profile to the map, and a repaired profile needs none again.
    const DateTime now = Now();
    CompleteProfile(data, now);
    RepairArrays(data);
    check(InPlace(data.planets, Worldmap::objects.size(), 0), "planets not one per map object after repair");
    check(InPlace(data.nebulas, Worldmap::nebulas.size(), Worldmap::nebulas_id_offset),
          "nebulas not one per nebula after repair");
    check(InPlace(data.mothers, Base::kMainPlanetsCount, 0), "mothers not one per main planet after repair");
    check(InPlace(data.civilizations, Civilization::kCount, 0), "civilizations incomplete after repair");
    check(HasLength(data.asteroids, Worldmap::MaxAsteroids),
          "asteroid slots of the wrong length after repair");
    check(HasLength(data.transports, Worldmap::TotalShipsNum()),
          "ship slots of the wrong length after repair");
    check(HasLength(data.elements, ElementKinds()), "elements of the wrong length after repair");
    if (data.planets) {
        for (size_t k = 0; k < Worldmap::objects.size() && k < data.planets->size(); ++k) {
            check((*data.planets)[k].buildings.size() ==
                      static_cast<size_t>(BuildingSlots(static_cast<int>(k))),
                  "building counts of the wrong length after repair");
        }
    }
    if (data.mothers) {
        for (const GameSaveData::MotherData& mother : *data.mothers) {
            check(mother.storage >= 0, "a negative storage after repair");
        }
    }
    const bool completed_again = CompleteProfile(data, now);
    check(!RepairArrays(data) && !completed_again, "a repaired profile needs repair again");
    Player::ValidateData(&data);

    // The time reads the rules make of it: the play times and the time since each stamp, all in range.
    data.gameplay.Time();
    data.gameplay.UnfixedTime();
    check(ProfileTime(data, now) >= now, "the profile's time is behind the trusted time");
    for (const MyDateTime* stamp : Stamps(data)) {
        // A wrapped difference would come out with the wrong sign.
        const TimeSpan since = now - stamp->Time();
        check((since >= TimeSpan{}) == (now >= stamp->Time()), "the time since a stamp has the wrong sign");
        check((stamp->Time() + since == now) || !CheckedDifference(now, stamp->Time()),
              "a stamp plus the time since it is not now");
    }
    return broken;
}

}  // namespace starhold::fuzz
