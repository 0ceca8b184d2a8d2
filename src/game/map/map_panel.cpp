// The map interface's bottom panel at work: binding its buttons, telling what the selected base is, the way
// back to the planets and the manage and buy buttons.
#include <string>

#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/services/localize.h"
#include "game/ui/map_panel.h"
#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// The player's base: a brighter blue. Another's: the game's own panel, since a planet not yet owned is no
// danger; its title keeps the owner's colour, but a neutral owner's grey turns to the panel's text colour.
const platform::Color kBottomBlue{0.08F, 0.16F, 0.42F, 0.92F};
const platform::Color kBottomOthers = ui::kWindowPanel;

// Grey is recognised by three equal channels: (0.6, 0.6, 0.6) becomes kText, while (0.6, 0.6, 0.7)
// is kept. Pure white and black count as grey too.
platform::Color PanelTitleColor(int owner) {
    const platform::Color color = SpaceObject::GetTitleColor(owner);
    return color.r == color.g && color.g == color.b ? ui::kText : color;
}

// Does nothing while the bottom panel is unbound or has no Image, so it may be called before
// PrepareUI.
void SetBottomColor(const platform::Color& color) {
    if (Worldmap::Panel().MapPanel_Bottom != nullptr) {
        if (auto* image = Worldmap::Panel().MapPanel_Bottom->GetComponent<platform::Image>()) {
            image->color = color;
        }
    }
}

}  // namespace

// One panel shared by the whole program, created on first use. Its pointers may still be null,
// which is why the users below check them.
MapPanel& Worldmap::Panel() {
    static MapPanel panel;
    return panel;
}

void Worldmap::PrepareUI() {
    MapPanel& panel = Panel();
    if (!panel.Lookup(Base::script != nullptr ? Base::script->SafeAreaPanel() : nullptr)) {
        return;
    }
    if (panel.MapPanel_ManageButton != nullptr) {
        panel.MapPanel_ManageButton->OnClick.SetListener([] { Worldmap::ManageButtonCilck(); });
    }
    if (panel.MapPanel_ToPlanetsButton != nullptr) {
        panel.MapPanel_ToPlanetsButton->OnClick.SetListener([] { Worldmap::ToPlanetsButtonClick(); });
    }
    if (panel.MapPanel_SelectedRoot != nullptr) {
        panel.MapPanel_SelectedRoot->SetActive(false);
    }
    // Used without a null check, so a successful Lookup has to guarantee that WorldmapUI was
    // found.
    panel.WorldmapUI->SetActive(false);
}

void Worldmap::ToPlanetsButtonClick() {
    if (Base::script == nullptr) {
        return;
    }
    Base::script->PlayButtonSound();
    const PlanetBase* current = Base::CurrentPlanet();
    // Goes to the main planet of the current base's system if MainIsPlayers holds for it, and
    // otherwise, or with no current base, to base 0.
    PlanetBase* target =
        current != nullptr && current->MainIsPlayers() ? current->mainPlanet : GetBaseByID(0);
    Base::script->SetCurrentPlanet(target);
    // A null target is acceptable here, as ShowMapPanel then hides the selection.
    Base::script->ShowMapPanel(target);
    if (Instance != nullptr) {
        // Comes last because it scrolls to the planet that SetCurrentPlanet has just chosen.
        Instance->ScrollToCurrent();
    }
}

void Worldmap::ManageButtonCilck() {
    if (Base::script == nullptr) {
        return;
    }
    Base::script->PlayButtonSound();
    // The switch of view is handed over as a callback for the clouds. It captures nothing and
    // reads Base::script again when it runs.
    Base::script->StartActionAfterClouds([] {
        Base::script->SetCurrentPlanet();
        Base::script->ShowFullPlanet();
    });
}

void BaseEconomy::HideMapPanel() {
    platform::Node* buy2 = Worldmap::Panel().PlanetBuyButton2;
    if (buy2 != nullptr) {
        buy2->SetActive(false);
    }
    if (Worldmap::Panel().MapPanel_SelectedRoot != nullptr) {
        Worldmap::Panel().MapPanel_SelectedRoot->SetActive(false);
    }
    SetBottomColor(MapPanel::kBottomIdle);
}

// Sets each part again on every call, either to the new base's value or to empty or hidden, so
// nothing of the base selected before is left showing.
void BaseEconomy::ShowMapPanel(PlanetBase* base) {
    if (base == nullptr) {
        HideMapPanel();
        return;
    }
    if (Worldmap::Panel().MapPanel_SelectedRoot != nullptr) {
        Worldmap::Panel().MapPanel_SelectedRoot->SetActive(true);
    }
    if (Worldmap::Panel().MapPanel_Title != nullptr) {
        Worldmap::Panel().MapPanel_Title->text = base->GetTitle();
        Worldmap::Panel().MapPanel_Title->color = PanelTitleColor(base->owner());
    }
    // A colony shows the currency picture of its main planet. realPlanet can be null, and then the
    // picture is emptied.
    const Planet* main = base->mainPlanet != nullptr ? base->mainPlanet->realPlanet : nullptr;
    if (Worldmap::Panel().MapPanel_PlanetImage != nullptr) {
        Worldmap::Panel().MapPanel_PlanetImage->sprite =
            main != nullptr ? main->currency_sprite : std::string();
    }
    if (Worldmap::Panel().MapPanel_PlanetName != nullptr) {
        Worldmap::Panel().MapPanel_PlanetName->text = base->PlayerTitle();
    }
    platform::Node* buy2 = Worldmap::Panel().PlanetBuyButton2;
    if (base->IsMainPlanet()) {
        // Runs before the listener and caption are set below, so that for a planet not yet owned
        // the values given here are the last ones applied.
        SetupPlanetBuyButton(buy2, base->id);
        if (!base->IsPlayerOwned() && buy2 != nullptr) {
            if (auto* button = buy2->GetComponent<platform::Button>()) {
                const int id = base->id;
                // The id is copied so that the listener does not depend on the base pointer. It
                // does capture this, which has to stay alive as long as the button can be clicked.
                button->OnClick.SetListener([this, id] {
                    PlayButtonSound();
                    BuyPlanetId(id);
                });
            }
            if (auto* caption = ui::Find<platform::Text>(buy2, ui::kBuyCaption)) {
                caption->text = Localize("buy_planet");
            }
        }
    } else if (buy2 != nullptr) {
        // Only main planets are offered for sale, so the button left from an earlier selection is
        // hidden for other bases.
        buy2->SetActive(false);
    }
    const bool players = base->IsPlayerOwned();
    SetBottomColor(players ? kBottomBlue : kBottomOthers);
    if (Worldmap::Panel().MapPanel_ManageButton != nullptr) {
        // Set both ways, so selecting another owner's base after one of the player's hides the
        // button again.
        Worldmap::Panel().MapPanel_ManageButton->GetNode().SetActive(players);
    }
}

}  // namespace starhold
