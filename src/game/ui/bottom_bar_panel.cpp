// The bottom bar's layout (four buttons in a row) and its look-up.
#include "game/ui/bottom_bar_panel.h"

#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

// Lays out the bar and its four buttons, then finds them again by the same node names, so Build
// has to run before Lookup. The bar hangs from the bottom edge with a margin of 4 units above and
// below, which makes it 142 high out of kHeight's 150. Button centres are fractions of the 1056
// width: 0.24 apart is about 253 units, leaving some 33 between buttons 220 wide.
void BottomBarPanel::Build(platform::Node& planet_ui) {
    platform::Node& bottom =
        ui::Box(planet_ui, kRoot, {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -4.0F}, {1056.0F, kHeight - 8.0F});
    ui::Picture(bottom, "ui/panel", ui::kPanelDark);
    struct Entry {
        std::string_view name;
        const char* icon;
        float x;
    };
    const Entry entries[] = {{kMapButton, "icon/map", 0.14F},
                             {kExpeditionButton, "icon/element/0", 0.38F},
                             {kTerraformButton, "icon/element/2", 0.62F},
                             {kShopButton, "icon/shop", 0.86F}};
    for (const Entry& entry : entries) {
        platform::Node& button =
            ui::Box(bottom, entry.name, {entry.x, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {220.0F, 118.0F});
        ui::MakeButton(button, ui::kButton);
        ui::Picture(ui::Box(button, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {80.0F, 80.0F}),
                    entry.icon);
    }
}

// The buttons are searched for under BottomPanel, so the root has to be found first.
void BottomBarPanel::Lookup(platform::Node* planet_ui) {
    BottomPanel = ui::Get(planet_ui, kRoot);
    MapButton = ui::Get<platform::Button>(BottomPanel, kMapButton);
    ShopButton = ui::Get<platform::Button>(BottomPanel, kShopButton);
    ExpeditionButton = ui::Get<platform::Button>(BottomPanel, kExpeditionButton);
    TerraformButton = ui::Get<platform::Button>(BottomPanel, kTerraformButton);
}

}  // namespace starhold
