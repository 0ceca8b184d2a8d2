// Preparing the main scene's interface once per scene: the name tables, the look-up of every panel, the
// bindings of the controls and the first visibility of the windows.
#include <string>

#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/services/localize.h"
#include "game/ui/bottom_bar_panel.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/panel_lookup.h"
#include "game/ui/planet_centre_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/planet_view_layout.h"
#include "game/ui/stats_panel.h"
#include "game/ui/ui_kit.h"
#include "game/ui/windows_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Binds a button to `action` (replacing what it had).
void Bind(platform::Button* button, std::function<void()> action) {
    if (button != nullptr) {
        button->OnClick.SetListener(std::move(action));
    }
}

}  // namespace

void Base::PrepareUI() {
    planets_names.clear();
    for (int k = 0; k < kMainPlanetsCount; ++k) {
        planets_names.push_back(Localize("Planet" + std::to_string(k)));
    }
    buildings_names.clear();
    building_icons.clear();
    for (int k = 0; k < 10; ++k) {
        buildings_names.push_back(Localize("building" + std::to_string(k)));
        building_icons.push_back("icon/building/" + std::to_string(k));
    }
    if (planets_bg_color.size() < static_cast<size_t>(kMainPlanetsCount)) {
        platform::LogError("Set all 5 planets BG colors!");
    }

    StatsPanel& stats = Stats();
    PlanetHeaderPanel& header = Header();
    PlanetCentrePanel& centre = Centre();
    BuildButtonsPanel& buttons = BuildButtons();
    BottomBarPanel& bottom = BottomBar();
    WindowsPanel& windows = Windows();
    stats.Lookup(safe_area_panel_);
    PlanetUIRoot = ui::Get(safe_area_panel_, kPlanetUIName);
    header.Lookup(PlanetUIRoot);
    centre.Lookup(PlanetUIRoot);
    buttons.Lookup(PlanetUIRoot);
    bottom.Lookup(PlanetUIRoot);
    windows.Lookup(safe_area_panel_);

    // Bindings, each replacing what the control had.
    for (int k = 0; k < BuildButtonsPanel::kButtons; ++k) {
        Bind(buttons.buildingButtons[static_cast<size_t>(k)].button, [this, k] { ButtonClick(k); });
    }
    Bind(stats.StatsButton, [this] { PlayButtonSound(); });
    Bind(windows.EventWindowButton, [this] {
        CloseEventWindow();
        PlayButtonSound();
    });
    Bind(header.PlanetLeftButton, [this] {
        PreviousPlanetView();
        PlayButtonSound();
    });
    Bind(header.PlanetRightButton, [this] {
        NextPlanetView();
        PlayButtonSound();
    });
    Bind(ui::As<platform::Button>(centre.PlanetBuyButton), [this] {
        BuyCurPlanet();
        PlayButtonSound();
    });
    Bind(bottom.MapButton, [this] { MapButtonClick(); });

    // First state: the balances at 0; windows and marks hidden; the stats, the building buttons, the storage
    // bar and the bottom bar shown.
    for (platform::Text* balance : stats.planetScoreTexts) {
        if (balance != nullptr) {
            balance->text = "0";
        }
    }
    for (platform::Node* hidden : {windows.InfoWindow, windows.EventWindow, header.PlanetNewMark,
                                   stats.StatsNewMark, buttons.FirstBuildingHint}) {
        ui::Show(hidden, false);
    }
    for (platform::Node* shown :
         {stats.root, buttons.BuildButtonsBar, header.StorageBar, bottom.BottomPanel}) {
        ui::Show(shown, true);
    }
    // Expeditions and terraforming come later; their buttons stay hidden until then.
    ui::Show(bottom.ExpeditionButton, false);
    ui::Show(bottom.TerraformButton, false);
    BindShopButtons();
    PrepareEffects();
    PrepareShop();
    PrepareTraderShip();
}

}  // namespace starhold
