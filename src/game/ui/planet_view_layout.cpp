// The main scene's interface laid out for a portrait phone (1080x1920 reference, inside the safe area), panel
// by panel in drawing order.
#include "game/ui/planet_view_layout.h"

#include "game/ui/bottom_bar_panel.h"
#include "game/ui/bubble_areas_panel.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/effects_panel.h"
#include "game/ui/map_panel.h"
#include "game/ui/planet_centre_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/shop_panel.h"
#include "game/ui/stats_panel.h"
#include "game/ui/trader_ship_panel.h"
#include "game/ui/ui_kit.h"
#include "game/ui/windows_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

void BuildMainInterface(platform::Node& canvas, platform::Node& safe_area) {
    BubbleAreasPanel::Build(safe_area);
    platform::Node& planet_ui = ui::Fill(safe_area, kPlanetUIName);
    PlanetCentrePanel::Build(planet_ui);
    PlanetHeaderPanel::Build(planet_ui);
    BuildButtonsPanel::Build(planet_ui);
    BottomBarPanel::Build(planet_ui);
    TraderShipPanel::Build(safe_area);
    MapPanel::Build(safe_area);
    StatsPanel::Build(safe_area);
    BuildSpaceLog(safe_area);
    ShopPanel::Build(safe_area);
    WindowsPanel::Build(safe_area);  // over the shop: a chest bought there shows what it held
    EffectsPanel::Build(canvas);
}

}  // namespace starhold
