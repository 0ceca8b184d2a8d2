// The ten building buttons of the planet view (hidden, locked, unknown "?", or priced), their "new" mark,
// the first-building hint, and the production line.
#include <string>

#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/economy/planet_math.h"
#include "game/map/planet_base.h"
#include "game/services/localize.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Redraws the whole row of building buttons from the state of the planet shown, keeping nothing
// between calls. Each kind falls into one of the cases in order: not the player's planet, above
// the planet's allowed kinds, waiting for the kind before it, or for sale. The order matters,
// because each later case relies on the earlier ones having been ruled out. The single "new" mark
// is shared by all buttons and moves to the one that needs it. After the loop the same balance and
// prices decide the first-building hint.
void SetPressable(platform::Button* button, bool state) {
    if (button != nullptr) {
        button->interactable = state;
    }
}

}  // namespace

void BaseEconomy::UpdateBuildingsButtons() {
    const BuildButtonsPanel& buttons = BuildButtons();
    PlanetBase* shown = CurrentPlanet();
    Planet* planet = shown != nullptr && shown->IsMainPlanet() ? shown->realPlanet : nullptr;
    // Requires a price for each kind, which is what lets the loop and the hint index
    // buildings_price without checks. It also implies a non-null planet.
    const bool players = planet != nullptr && shown->IsPlayerOwned() &&
                         planet->buildings_price.size() == static_cast<size_t>(Planet::kBuildingKinds);
    const int64_t balance = planet != nullptr ? planet->PermanentScore() : 0;
    const int max_id = planet != nullptr ? planet->max_building_id() : -1;

    for (int k = 0; k < Planet::kBuildingKinds; ++k) {
        const BuildButtonsPanel::BuildingButtonUI& ui = buttons.buildingButtons[static_cast<size_t>(k)];
        if (!players) {
            ui::Show(ui.root, false);
            BuildButtonsPanel::ShowPriceRow(ui, BuildButtonsPanel::PriceRow::Hidden);
            ui::Show(ui.production, false);
            SetPressable(ui.button, false);
            ui::Show(buttons.BuildingNewMark, false);
            continue;
        }
        // The first kind has nothing before it, so it counts as already opened.
        const int previous_count = k > 0 ? planet->BuildingCount(k - 1) : 1;
        if (k > max_id) {
            // The next kind after the allowed ones teases as "?" once the one before it stands.
            const bool teaser = k == max_id + 1 && k > 0 && previous_count > 0;
            ui::Show(ui.root, teaser);
            if (teaser && ui.price != nullptr) {
                ui.price->text = "? ";
                ui.price->color = ui::kRed;
            }
            BuildButtonsPanel::ShowPriceRow(
                ui, teaser ? BuildButtonsPanel::PriceRow::Unknown : BuildButtonsPanel::PriceRow::Hidden);
            ui::Show(ui.production, false);
            // The teaser can be pressed on purpose: ButtonClick answers a kind above the allowed
            // ones with the "Unknown technology" window.
            SetPressable(ui.button, teaser);
            continue;
        }
        ui::Show(ui.root, true);
        if (k > 0 && previous_count == 0) {
            // A kind opens only after one building of the kind before it.
            BuildButtonsPanel::ShowPriceRow(ui, BuildButtonsPanel::PriceRow::Hidden);
            ui::Show(ui.production, false);
            SetPressable(ui.button, false);
            continue;
        }
        const int64_t price = planet->buildings_price[static_cast<size_t>(k)];
        if (ui.price != nullptr) {
            ui.price->text = FormatCurrency(price);
            ui.price->color = ui::kGold;
        }
        // The income table has no size check in the condition above, so it is checked here.
        if (ui.production != nullptr && static_cast<size_t>(k) < planet->buildings_dps.size()) {
            ui.production->text = "+" + FormatCurrency(planet->buildings_dps[static_cast<size_t>(k)]) + "/s";
        }
        BuildButtonsPanel::ShowPriceRow(ui, BuildButtonsPanel::PriceRow::Price);
        ui::Show(ui.production, true);
        // Each kind for sale overrides what the one before it did to the mark, so the last one
        // decides. A kind with no building yet keeps the mark, since the next kind is then locked
        // and leaves it alone; once all kinds for sale are built, it is hidden.
        if (buttons.BuildingNewMark != nullptr && ui.root != nullptr) {
            if (planet->BuildingCount(k) == 0) {
                buttons.BuildingNewMark->SetParent(ui.root);
                buttons.BuildingNewMark->SetActive(true);
            } else {
                buttons.BuildingNewMark->SetActive(false);
            }
        }
        // Uses the same limit as ButtonClick: a balance equal to the price is enough.
        SetPressable(ui.button, balance >= price);
    }

    // The hint goes away with the first building or when the balance drops under the price.
    // Testing players first keeps the planet from being read when it is null.
    const bool hint =
        players && planet->id == 0 && planet->BuildingCount(0) == 0 && balance >= planet->buildings_price[0];
    if (hint && buttons.FirstBuildingHintText != nullptr) {
        buttons.FirstBuildingHintText->text = Localize("Tap to build!");
    }
    ui::Show(buttons.FirstBuildingHint, hint);
}

void BaseEconomy::UpdateDPSBar(float dps) {
    if (Header().DPSText != nullptr) {
        Header().DPSText->text =
            FormatCurrency(economy::TruncateToInt64(static_cast<double>(dps))) + Localize("per_sec");
    }
}

}  // namespace starhold
