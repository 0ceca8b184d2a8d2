// The controller's side of the visiting trader ships: the panel, the ship's flight on screen, taps on it.
#include <string>
#include <vector>

#include "game/core/base.h"
#include "game/map/civilization.h"

#include "game/core/safeguards.h"

namespace starhold {

std::vector<std::string> Base::DefaultCivilizationSprites() {
    std::vector<std::string> sprites;
    sprites.reserve(Civilization::kCount);
    for (int i = 0; i < Civilization::kCount; ++i) {
        sprites.push_back("icon/civ/" + std::to_string(i));
    }
    return sprites;
}

}  // namespace starhold
