// Empty panels until their own builders are linked in (weak, so a real builder replaces each one).
#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/ui/planet_view_layout.h"

#include "game/core/safeguards.h"

namespace starhold {

// A weak definition gives way to a normal one without a duplicate symbol error. The replacement
// must match the name and parameter types exactly, otherwise it is a different function and the
// empty one stays in use. A replacement inside a static library is not pulled in just to override
// a weak definition, so its object has to be linked directly or for another reason.
__attribute__((weak)) void BuildBubbleAreas(platform::Node& /*safe_area*/) {}
__attribute__((weak)) void BuildEffectsLayer(platform::Node& /*canvas*/) {}
__attribute__((weak)) void BuildShopPanel(platform::Node& /*shop_panel*/) {}
__attribute__((weak)) void BuildTraderShipPanel(platform::Node& /*safe_area*/) {}
__attribute__((weak)) void BuildSpaceLog(platform::Node& /*safe_area*/) {}
// Member functions follow the same rule, including their class and constness. All of these return
// void, so an empty body needs no made-up result and callers can run unchanged.
__attribute__((weak)) void Base::BindShopButtons() {}
__attribute__((weak)) void Base::PrepareEffects() {}
__attribute__((weak)) void Base::PrepareShop() {}
__attribute__((weak)) void Base::PrepareTraderShip() {}
__attribute__((weak)) void Base::PrepareBubbleSpawners() {}
__attribute__((weak)) void Base::ButtonClick(int /*building_id*/) {}
__attribute__((weak)) void Base::CheckFirstTapHint() {}
__attribute__((weak)) void Base::CloseEventWindow() {}
__attribute__((weak)) void Base::HideCurEnemy() {}
__attribute__((weak)) void Base::ShowCurEnemy() {}
__attribute__((weak)) void Base::UpdateBuildingsButtons() {}
__attribute__((weak)) void Base::PopScoreText(int64_t /*s*/, glm::vec2 /*pos*/, float /*scale*/,
                                              bool /*flyIcon*/) {}
__attribute__((weak)) void Planet::AddPermanentScore(int64_t /*s*/, bool /*spawnFx*/) {}
__attribute__((weak)) void Planet::EnemyUpdate() {}
__attribute__((weak)) void Planet::REINIT() {}
__attribute__((weak)) void Planet::Update() {}
__attribute__((weak)) void Planet::Tap(glm::vec2 /*pos*/) {}
__attribute__((weak)) void Planet::PlanetViewEnable() {}
__attribute__((weak)) void Planet::PlanetViewDisable() {}

}  // namespace starhold
