// A terraforming element's stock: read from the profile's elements array and written back at each change.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/services.h"

#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/terraforming/terra_types.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// The profile's entry for element `id`, the array grown to hold it; null without a profile.
int* StoredCount(int id) {
    GameSaveData::AllData* data = Player::GameData();
    if (data == nullptr || id < 0) {
        return nullptr;
    }
    if (!data->elements) {
        data->elements.emplace();
    }
    std::vector<int>& stock = *data->elements;
    const auto index = static_cast<size_t>(id);
    if (stock.size() <= index) {
        stock.resize(std::max(index + 1, static_cast<size_t>(kTerraElementKinds)), 0);
    }
    return &stock[index];
}

}  // namespace

void TerraElement::Load() {
    const GameSaveData::AllData* data = Player::GameData();
    const auto index = static_cast<size_t>(id);
    count = data != nullptr && data->elements && id >= 0 && index < data->elements->size()
                ? (*data->elements)[index]
                : 0;
}

void TerraElement::AddOne() {
    int* stored = StoredCount(id);
    if (stored == nullptr) {
        platform::LogError("TerraElement: no profile to add element " + std::to_string(id) + " to");
        return;
    }
    count = *stored + 1;
    *stored = count;
}

}  // namespace starhold
