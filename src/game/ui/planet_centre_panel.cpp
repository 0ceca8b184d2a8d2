// The layout of the planet view's middle (lock lines, buy button, tap hint) and its look-up.
#include "game/ui/planet_centre_panel.h"

#include "game/ui/bottom_bar_panel.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

using platform::TextAlignment;
using ui::Box;
using ui::Label;
using ui::MakeButton;
using ui::Picture;

// The two lock lines meet without overlapping: one spans 200 to 120 units above the middle, the
// other 120 to 60. They stay active with empty text, while the buy button and the tap hint are
// switched off until needed.
void PlanetCentrePanel::Build(platform::Node& planet_ui) {
    Label(Box(planet_ui, kPlanetLockText, {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, -160.0F}, {900.0F, 80.0F}), "",
          48)
        .color = ui::kTextDim;
    Label(Box(planet_ui, kPlanetLockDescText, {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, -90.0F}, {900.0F, 60.0F}),
          "", 34)
        .color = ui::kTextDim;
    platform::Node& buy =
        Box(planet_ui, kPlanetBuyButton, {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 40.0F}, {440.0F, 130.0F});
    MakeButton(buy, ui::kButtonGreen);
    Label(Box(buy, ui::kBuyCaption, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 6.0F}, {420.0F, 50.0F}), "", 34);
    // Icon and price meet left of the middle with a gap of 8 units, from -70 to -62, so a longer
    // price grows to the right only.
    Picture(Box(buy, ui::kBuyIcon, {0.5F, 1.0F}, {1.0F, 1.0F}, {-70.0F, -8.0F}, {60.0F, 60.0F}),
            "icon/currency/0");
    Label(Box(buy, ui::kBuyPrice, {0.5F, 1.0F}, {0.0F, 1.0F}, {-62.0F, -8.0F}, {240.0F, 62.0F}), "", 48,
          TextAlignment::MiddleLeft, ui::kGold);
    buy.SetActive(false);
    // Under the planet, just above the building buttons: the planet itself stays clear for the finger.
    constexpr float kAboveButtons =
        BottomBarPanel::kHeight + BuildButtonsPanel::kAboveBottomBar + BuildButtonsPanel::kHeight + 12.0F;
    // Anchor and pivot are both at the bottom, so the offset places the hint's lower edge 12 units
    // above the building buttons. The sum is built from the other panels' constants and follows
    // when their heights change.
    platform::Node& tap =
        Box(planet_ui, kTapHint, {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -kAboveButtons}, {1000.0F, 64.0F});
    Label(tap, "", 44, TextAlignment::MiddleCenter, ui::kGold);
    tap.SetActive(false);
}

// Goes on after a missing element, so one run logs them all. The log covers missing nodes only: a
// node without the wanted widget gives null silently. The hint is read twice from one path because
// its text sits on the node that is shown and hidden.
void PlanetCentrePanel::Lookup(platform::Node* planet_ui) {
    using ui::Get;
    PlanetLockText = Get<platform::Text>(planet_ui, kPlanetLockText);
    PlanetLockDescText = Get<platform::Text>(planet_ui, kPlanetLockDescText);
    PlanetBuyButton = Get(planet_ui, kPlanetBuyButton);
    TapHint = Get(planet_ui, kTapHint);
    TapHintText = Get<platform::Text>(planet_ui, kTapHint);
}

}  // namespace starhold
