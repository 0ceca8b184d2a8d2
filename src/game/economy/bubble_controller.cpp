// The controller's side of the bubbles: binding the areas to their planets, and the rebel pictures.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/bubble_spawner.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/ui/bubble_areas_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Cloud pictures by weight; 0 is the light cloud of loyalty effects.
const std::vector<std::string> kDefaultCloudSprites{"icon/cloud/1", "icon/cloud/1", "icon/cloud/2",
                                                    "icon/cloud/3"};
constexpr float kHeavyRebels = 60.0F;       // rebels from which the heaviest cloud shows
constexpr float kMediumRebels = 20.0F;      // rebels above which the middle cloud shows
constexpr float kManyUnitsPercent = 50.0F;  // units share from which the heaviest picture shows
constexpr float kSomeUnitsPercent = 5.0F;   // units share above which the middle picture shows

}  // namespace

void BaseEconomy::PrepareBubbleSpawners() {
    if (cloud_sprites.empty()) {
        cloud_sprites = kDefaultCloudSprites;
    }
    BubbleAreasPanel& areas = BubbleAreas();
    if (!areas.Lookup(safe_area_panel_)) {
        return;
    }
    for (int k = 0; k < kMainPlanetsCount; ++k) {
        BubbleSpawner* spawner = areas.resourceBubbles[static_cast<size_t>(k)];
        Planet* planet = mainPlanets[static_cast<size_t>(k)];
        if (spawner == nullptr || planet == nullptr) {
            continue;
        }
        spawner->Init(planet->planetBase, BubbleType::Resource);
        planet->bubbleSpawner = spawner;
    }
    if (areas.evilBubbles != nullptr) {
        areas.evilBubbles->Init(BubbleType::Evil);
        areas.evilBubbles->SetActive(false);
    }
    if (areas.proteinBubbles != nullptr) {
        areas.proteinBubbles->Init(BubbleType::Protein);
        areas.proteinBubbles->SetActive(false);
    }
}

std::string BaseEconomy::BubbleSpriteByRebels(float rebels, bool cloudOnly) const {
    const std::vector<std::string>& clouds = cloud_sprites.size() >= 4 ? cloud_sprites : kDefaultCloudSprites;
    if (rebels >= kHeavyRebels) {
        return clouds[3];
    }
    if (rebels > kMediumRebels || cloudOnly) {
        return clouds[2];
    }
    if (rebels > static_cast<float>(min_rebels_shown)) {
        return clouds[1];
    }
    return {};
}

std::string BaseEconomy::BubbleSpriteByUnits(float unitsPercent) const {
    const std::vector<std::string>& clouds = cloud_sprites.size() >= 4 ? cloud_sprites : kDefaultCloudSprites;
    if (unitsPercent >= kManyUnitsPercent) {
        return clouds[3];
    }
    if (unitsPercent > kSomeUnitsPercent) {
        return clouds[2];
    }
    return {};
}

}  // namespace starhold
