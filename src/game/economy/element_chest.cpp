// Random terraforming elements: the element chest of the shop's offers and the elements a capture prize or
// an expedition gives, added to the stock and listed for the player.
#include <array>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/services/localize.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

using Found = std::array<int, kTerraElementKinds>;

// `count` picks, each of the four elements equally likely, each added to the stock (and the profile).
// Nothing without a profile; `who` names the caller in the error.
Found AddRandomElements(int count, const std::string& who) {
    Found found{};
    platform::Random* random = platform::Current().random;
    if (Player::GameData() == nullptr || count <= 0 || Base::terraElements.size() < found.size()) {
        platform::LogError(who + ": no profile for " + std::to_string(count) + " elements");
        return found;
    }
    for (int i = 0; i < count; ++i) {
        const auto kind = static_cast<size_t>(random->RangeInt(0, kTerraElementKinds));
        Base::terraElements[kind].AddOne();
        ++found[kind];
    }
    return found;
}

// One line a kind that was found, in the event window (the element cards come with the expeditions'
// windows); the picture is the kind found most.
void ShowFound(BaseInterface& base, const Found& found) {
    std::string text;
    size_t most = 0;
    for (size_t kind = 0; kind < found.size(); ++kind) {
        if (found[kind] == 0) {
            continue;
        }
        const std::string title = Localize(Base::terraElements[kind].title);
        text += (text.empty() ? "" : "\n") + ("+" + std::to_string(found[kind]) + " " + title);
        most = found[kind] > found[most] ? kind : most;
    }
    if (text.empty()) {
        return;
    }
    const std::string picture = most < Base::terraElements.size() ? Base::terraElements[most].sprite : "";
    base.ShowEventWindow(picture, Localize("congradulations"), text);
}

}  // namespace

void BaseEconomy::ChestWindowOpen(int random_elements) {
    const Found found = AddRandomElements(random_elements, "ChestWindowOpen");
    if (found == Found{}) {
        return;
    }
    platform::LogInfo("ChestWindowOpen: " + std::to_string(random_elements) + " elements");
    Player::TimeTillSaveMinus(100);
    ShowFound(*this, found);
}

void BaseEconomy::GiveRandomTerraElements(int count) {
    const Found found = AddRandomElements(count, "GiveRandomTerraElements");
    if (found == Found{}) {
        return;
    }
    Player::TimeTillSaveMinus(100);
    ShowFound(*this, found);
}

}  // namespace starhold
