// Empty panels until their own builders are linked in (weak, so a real builder replaces each one).
#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/ui/planet_view_layout.h"

#include "game/core/safeguards.h"

namespace starhold {

__attribute__((weak)) void BuildBubbleAreas(platform::Node& /*safe_area*/) {}
__attribute__((weak)) void BuildEffectsLayer(platform::Node& /*canvas*/) {}
__attribute__((weak)) void BuildShopPanel(platform::Node& /*shop_panel*/) {}
__attribute__((weak)) void BuildTraderShipPanel(platform::Node& /*safe_area*/) {}
__attribute__((weak)) void BuildSpaceLog(platform::Node& /*safe_area*/) {}
__attribute__((weak)) void Base::BindShopButtons() {}
__attribute__((weak)) void Base::PrepareEffects() {}
__attribute__((weak)) void Base::PrepareShop() {}
__attribute__((weak)) void Base::PrepareTraderShip() {}
__attribute__((weak)) void Base::PrepareBubbleSpawners() {}
__attribute__((weak)) void Planet::Update() {}
__attribute__((weak)) void Planet::Tap(glm::vec2 /*pos*/) {}
__attribute__((weak)) void Planet::PlanetViewEnable() {}
__attribute__((weak)) void Planet::PlanetViewDisable() {}

}  // namespace starhold
