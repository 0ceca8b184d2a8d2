// Civilization names and their war state in the profile.
#include "game/map/civilization.h"

#include "game/save/game_save_data.h"
#include "game/save/player.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Keeps each civilization's war value in step with the player's profile, and supplies the names.
// RecordOf finds the record afresh on each call and gives null without a profile, a list or a
// fitting id. The pointer leads into the profile's own list, so use it at once and do not store
// it.
GameSaveData::Civ* RecordOf(int id) {
    GameSaveData::AllData* data = Player::current_data.get();
    if (data == nullptr || !data->civilizations || id < 0 ||
        static_cast<size_t>(id) >= data->civilizations->size()) {
        return nullptr;
    }
    return &(*data->civilizations)[static_cast<size_t>(id)];
}

}  // namespace

void Civilization::LoadWar() {
    if (const GameSaveData::Civ* record = RecordOf(id)) {
        war = record->war;
    }
}

void Civilization::SaveWar(int state) {
    // Set before the lookup, so the object changes even without a record. The value is stored as
    // given; WarInc and WarDec do their own limiting.
    war = state;
    if (GameSaveData::Civ* record = RecordOf(id)) {
        record->war = state;
    }
}

const std::array<std::string_view, Civilization::kCount>& CivilizationNames() {
    // The position is the id, which also indexes the profile records, so reordering would attach
    // saved wars to other names.
    static constexpr std::array<std::string_view, Civilization::kCount> kNames = {
        "Grom Makan",
        "Hokas Tribe",
        "Prinko-chuk Corp",
        "Zalatar Quabak",
        "Toro Bumba",
        "Stinger Glade",
        "Makaracha 72",
        "Valorum Union",
        "Alebastras",
        "Springs Khans",
        "Osmium Kuparosa",
        "Exomatra Luminos",
        "Janbbunaka Tribe",
        "Miranda Cloud",
        "Orange Gians",
        "Zurk-Ha Tribe",
        "Dumba Republic",
        "Quark-Alu",
        "Orion Creepers",
        "Makaroni Union",
        "Magnitos",
        "Bungas Prime",
        "Adamantis Protectorate",
        "Lizzard Khans",
        "Falcon Kingdom",
        "Morozz Keepers",
        "Iron Guard",
        "Muraui",
        "Quazar Pride",
        "Minon Knights",
    };
    return kNames;
}

}  // namespace starhold
