// The element chest of the shop's element offers: n random terraforming elements added to the stock.
#include <array>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/services/localization.h"

#include "game/core/safeguards.h"

namespace starhold {

// Each pick is one of the four elements, equally likely. The window lists what the chest held, one line a
// kind, in the event window (the element cards come with the expeditions' windows).
void Base::ChestWindowOpen(int random_elements) {
    GameSaveData::AllData* data = Player::GameData();
    platform::Random* random = platform::Current().random;
    if (data == nullptr || random == nullptr || random_elements <= 0) {
        platform::LogError("ChestWindowOpen: no profile for a chest of " + std::to_string(random_elements));
        return;
    }
    if (!data->elements) {
        data->elements.emplace();
    }
    std::vector<int>& stock = *data->elements;
    if (stock.size() < static_cast<size_t>(kTerraElementKinds)) {
        stock.resize(kTerraElementKinds, 0);
    }
    std::array<int, kTerraElementKinds> found{};
    for (int i = 0; i < random_elements; ++i) {
        const auto kind = static_cast<size_t>(random->RangeInt(0, kTerraElementKinds));
        ++found[kind];
        ++stock[kind];
        if (kind < terraElements.size()) {
            terraElements[kind].count = stock[kind];
        }
    }
    platform::LogInfo("ChestWindowOpen: " + std::to_string(random_elements) + " elements");
    Player::TimeTillSaveMinus(100);

    std::string text;
    size_t most = 0;
    for (size_t kind = 0; kind < found.size(); ++kind) {
        if (found[kind] == 0) {
            continue;
        }
        const std::string title = kind < terraElements.size() ? Localize(terraElements[kind].title) : "";
        text += (text.empty() ? "" : "\n") + ("+" + std::to_string(found[kind]) + " " + title);
        most = found[kind] > found[most] ? kind : most;
    }
    ShowEventWindow("icon/element/" + std::to_string(most), Localize("congradulations"), text);
}

}  // namespace starhold
