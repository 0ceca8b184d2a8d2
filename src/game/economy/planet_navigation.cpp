// Moving between the main planets, showing a whole planet view, and buying the next planet.
#include <string>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/bubble_spawner.h"
#include "game/economy/planet.h"
#include "game/economy/shortage_text.h"
#include "game/economy/trader_ship.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/services/cloud_variables.h"
#include "game/services/localize.h"
#include "game/terraforming/terraforming.h"
#include "game/ui/bottom_bar_panel.h"
#include "game/ui/bubble_areas_panel.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/music_control.h"
#include "game/ui/panel_lookup.h"
#include "game/ui/planet_centre_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Selects the planet on view, builds the screen around it and handles the purchase of main
// planets. The arrow methods and BuyPlanetId select a planet and then run ShowFullPlanet, which
// reads the selection back from CurrentPlanet, so selecting has to come first. ShowFullPlanet goes
// through SetRealPlanetUI, where REINIT refreshes the planet, before it fills in texts, buttons
// and camera distance. MainPlanet turns an id outside the main range into null, which the
// ownership test, the buy button and the purchase rely on to turn away colonies.
Planet* MainPlanet(int planet_id) {
    return planet_id >= 0 && planet_id < Base::kMainPlanetsCount
               ? Base::mainPlanets[static_cast<size_t>(planet_id)]
               : nullptr;
}

// False also covers an id outside the main range and a planet that is not set up, so callers need
// no check of their own.
bool OwnsMainPlanet(int planet_id) {
    const Planet* planet = MainPlanet(planet_id);
    return planet != nullptr && planet->planetBase != nullptr && planet->planetBase->IsPlayerOwned();
}

}  // namespace

// Null means either no selection or a colony; callers use it to skip what only a main planet has.
Planet* BaseShared::CurrentMainPlanet() {
    PlanetBase* current = CurrentPlanet();
    return current != nullptr && current->IsMainPlanet() ? current->realPlanet : nullptr;
}

// A null planet leaves the selection as it was. The id is stored only for an owned planet, so
// looking at a locked one does not replace the stored id.
void BaseEconomy::SetCurrentPlanet(PlanetBase* new_planet) {
    if (new_planet == nullptr) {
        return;
    }
    SetCurrentPlanetBase(new_planet);
    if (new_planet->IsPlayerOwned()) {
        SaveCurPlanetID(new_planet->id);
    }
}

void BaseEconomy::SetCurrentPlanet(int new_id) {
    SetCurrentPlanet(Worldmap::GetBaseByID(new_id));
}

// Selecting the current planet again stores its id if it has become the player's since it was
// first selected.
void BaseEconomy::SetCurrentPlanet() {
    SetCurrentPlanet(CurrentPlanet());
}

// Without a selection this gives 0, the same as for the first planet; code that must tell them
// apart has to test CurrentPlanet.
int BaseEconomy::GetCurPlanetID() const {
    const PlanetBase* current = CurrentPlanet();
    return current != nullptr ? current->id : 0;
}

void BaseEconomy::SaveCurPlanetID(int new_id) {
    platform::Current().prefs->SetInt("curPlanetId", new_id);
}

// Unlike SetCurrentPlanet, this stores the id without asking who owns the planet.
void BaseEconomy::SaveCurPlanetID() {
    SaveCurPlanetID(GetCurPlanetID());
}

// Steps to the next id and wraps from the last main planet to 0. A colony with an id past the main
// range also leads to 0.
void BaseEconomy::NextPlanetView() {
    int next = GetCurPlanetID() + 1;
    if (next >= kMainPlanetsCount || next < 0) {
        next = 0;
    }
    // The old planet's interface is taken down while it is still the current one, because
    // SetRealPlanetUI and SetGeneralButtons read the selection.
    if (CurrentMainPlanet() != nullptr) {
        SetRealPlanetUI(false);
    }
    SetCurrentPlanet(next);
    PlaySound("arrow_whoosh");
    ShowFullPlanet();
}

// Mirror of NextPlanetView: from planet 0, or from an id beyond the main range, it goes to the
// last main planet.
void BaseEconomy::PreviousPlanetView() {
    int previous = GetCurPlanetID() - 1;
    if (previous < 0 || previous >= kMainPlanetsCount) {
        previous = kMainPlanetsCount - 1;
    }
    if (CurrentMainPlanet() != nullptr) {
        SetRealPlanetUI(false);
    }
    SetCurrentPlanet(previous);
    PlaySound("arrow_whoosh");
    ShowFullPlanet();
}

// With a null planet the selection stays, so the planet already current is shown again.
void BaseEconomy::ShowFullPlanet(PlanetBase* planet) {
    SetCurrentPlanet(planet);
    ShowFullPlanet();
}

void BaseEconomy::ShowFullPlanet() {
    PlanetBase* current = CurrentPlanet();
    if (current == nullptr) {
        return;
    }
    if (MusicControl::Instance != nullptr) {
        MusicControl::Instance->SetMusic(1);
    }
    // Only logged: a locked main planet is shown all the same, with its buy button in place of
    // ownership.
    if (!current->IsPlayerOwned()) {
        platform::LogError("cur not owned");
    }
    if (Worldmap::Instance != nullptr) {
        Worldmap::Instance->Enable(false);
        Worldmap::Instance->UpdateAllRanks();
    }
    Planet* main = current->IsMainPlanet() ? current->realPlanet : nullptr;
    if (main != nullptr) {
        // This comes before the rest of the main planet's set-up: REINIT inside it settles the
        // size that PlanetCamDist reads, and it shows the buy button and lock text that
        // CheckPlanetBuyButton then corrects.
        SetRealPlanetUI(true);
        buildCameraZoomTarget = buildCameraZoomPlanet;
        for (Planet* planet : mainPlanets) {
            if (planet == nullptr) {
                continue;
            }
            // The other planets lose their view but their nodes stay active, since Planet::Update
            // runs the production tick for planets out of view too. This also brings back nodes
            // that a colony view had switched off.
            planet->GetNode().SetActive(true);
            if (planet != main) {
                planet->SetAsCurrentPlanetView(false);
            }
        }
        // Enabled after the loop, so that leaving the other views cannot undo what entering this
        // one sets up.
        main->SetAsCurrentPlanetView(true);
    } else {
        // A colony's own view and interface come with the colonies; the main planets are hidden meanwhile.
        SetRealPlanetUI(false);
        buildCameraZoomTarget = buildCameraZoomColony;
        for (Planet* planet : mainPlanets) {
            if (planet != nullptr) {
                planet->SetAsCurrentPlanetView(false);
                planet->GetNode().SetActive(false);
            }
        }
    }

    ui::Show(build_view_, true);
    if (platform::Node* camera_node = platform::Current().scenes->FindByName("BuildCamera")) {
        camera_node->SetActive(true);
        if (auto* camera = camera_node->GetComponent<platform::Camera>()) {
            camera->orthographic_size = 1.5F * buildCameraZoomTarget;
        }
    }
    ui::Show(platform::Current().scenes->FindByName("BackgroundCamera"), true);
    PlaySound("arrow_whoosh");
    platform::LogInfo("full planet add on");

    if (main != nullptr) {
        const PlanetHeaderPanel& header = Header();
        if (header.PlanetText != nullptr) {
            header.PlanetText->text = Localize("planet") + " " + current->PlayerTitle();
        }
        if (header.ScoreImage != nullptr) {
            header.ScoreImage->sprite = main->currency_sprite;
        }
        ui::Show(Centre().PlanetLockText, false);
        const BuildButtonsPanel& buttons = BuildButtons();
        // Icons, names and production are separate lists, each checked against its own length; a
        // button beyond the end of one keeps what it showed before.
        for (size_t k = 0; k < buttons.buildingButtons.size(); ++k) {
            const BuildButtonsPanel::BuildingButtonUI& ui = buttons.buildingButtons[k];
            if (ui.image != nullptr && k < building_icons.size()) {
                ui.image->sprite = building_icons[k];
            }
            if (ui.currency != nullptr) {
                ui.currency->sprite = main->currency_sprite;
            }
            if (ui.title != nullptr && k < buildings_names.size()) {
                ui.title->text = buildings_names[k];
            }
            if (ui.production != nullptr && k < main->buildings_dps.size()) {
                ui.production->text = "+" + FormatCurrency(main->buildings_dps[k]) + "/s";
            }
        }
        CheckPlanetBuyButton();
        CheckFirstTapHint();
        if (platform::Button* expeditions = BottomBar().ExpeditionButton) {
            expeditions->interactable = current->IsPlayerOwned();
        }
        UpdateBuildingsButtons();
        PlanetCamDist();
    }
    // Hidden for a first planet that is not yet owned; any owned planet and any higher id offer
    // the way back to the map.
    ui::Show(BottomBar().MapButton, current->IsPlayerOwned() || current->id > 0);
    SetPlanetSwitchButtons();
    last_obj_add_time = -100.0F;
    if (main != nullptr && main->enemy != nullptr && main->enemy->spawned) {
        ShowCurEnemy();
        ui::Show(BubbleAreas().evilBubbles, false);
    } else {
        HideCurEnemy();
    }
}

// Sets the buy button and the lock text from ownership. Colonies lose the button too, because
// SetupPlanetBuyButton finds no main planet for their id.
void BaseEconomy::CheckPlanetBuyButton() {
    PlanetCentrePanel& centre = Centre();
    const int planet_id = GetCurPlanetID();
    SetupPlanetBuyButton(centre.PlanetBuyButton, planet_id);
    const PlanetBase* current = CurrentPlanet();
    if (centre.PlanetLockText == nullptr || current == nullptr) {
        return;
    }
    if (!current->IsPlayerOwned()) {
        centre.PlanetLockText->text = "";
        // Ids past the end of the colour table keep the text's present colour.
        if (planet_id >= 0 && static_cast<size_t>(planet_id) < Terraforming::default_planet_color.size()) {
            centre.PlanetLockText->color = Terraforming::default_planet_color[static_cast<size_t>(planet_id)];
        }
        centre.PlanetLockText->GetNode().SetActive(true);
    } else {
        centre.PlanetLockText->GetNode().SetActive(false);
    }
}

void BaseEconomy::SetupPlanetBuyButton(platform::Node* buy_button, int planet_id) {
    if (buy_button == nullptr) {
        return;
    }
    Planet* planet = MainPlanet(planet_id);
    if (planet == nullptr || OwnsMainPlanet(planet_id)) {
        buy_button->SetActive(false);
        return;
    }
    // Each planet is paid for by the one before it, and planet 0 by itself. Planet 3's button
    // therefore shows its own price beside planet 2's currency icon. BuyPlanetId picks the payer
    // in the same way.
    Planet* payer = MainPlanet(planet_id > 0 ? planet_id - 1 : 0);
    buy_button->SetActive(true);
    if (auto* icon = ui::Find<platform::Image>(buy_button, ui::kBuyIcon);
        icon != nullptr && payer != nullptr) {
        icon->sprite = payer->currency_sprite;
    }
    if (auto* text = ui::Find<platform::Text>(buy_button, ui::kBuyPrice)) {
        text->text = FormatCurrency(planet->unlock_price);
    }
    if (auto* caption = ui::Find<platform::Text>(buy_button, ui::kBuyCaption)) {
        caption->text = Localize("buy_planet");
    }
    // The first planet can always be bought: a balance below its price is topped up by the price.
    if (planet_id == 0 && planet->PermanentScore() < planet->unlock_price) {
        // The test above stops repeated top-ups: at a price of 100, a balance of 30 becomes 130,
        // and the next call adds nothing.
        planet->AddPermanentScore(planet->unlock_price);
    }
}

void BaseEconomy::BuyCurPlanet() {
    BuyPlanetId(GetCurPlanetID());
}

void BaseEconomy::BuyPlanetId(int planet_id) {
    Planet* planet = MainPlanet(planet_id);
    Planet* payer = MainPlanet(planet_id > 0 ? planet_id - 1 : 0);
    if (planet == nullptr || payer == nullptr) {
        platform::LogError("BuyPlanetId: no main planet " + std::to_string(planet_id));
        return;
    }
    // A balance equal to the price is enough. With a price of 500 and a balance of 320, the window
    // reports 180 missing on the payer and nothing changes.
    if (payer->PermanentScore() < planet->unlock_price) {
        ShowInfoWindow(Localize("not enough resources"),
                       ShortageText(planet->unlock_price - payer->PermanentScore(), payer->id), [] {});
        return;
    }
    PlaySound("achieve");
    payer->AddPermanentScore(-planet->unlock_price, false);
    // Unlocking precedes the view, because ShowFullPlanet and SetCurrentPlanet read ownership to
    // store the id and to choose which buttons appear.
    planet->Unlock();
    if (Worldmap::Instance != nullptr) {
        Worldmap::Instance->UpdateAllRanks();
    }
    ShowFullPlanet(planet->planetBase);
    CheckPlanetUnlockAchievement(planet_id);
    Player::TimeTillSaveMinus(100);
}

void BaseEconomy::CheckNextPlanetCanBuy() {
    platform::Node* mark = Header().PlanetNewMark;
    if (mark == nullptr) {
        return;
    }
    const Planet* current = CurrentMainPlanet();
    if (current == nullptr || current->id >= kMainPlanetsCount - 1) {
        return;
    }
    const Planet* next = MainPlanet(current->id + 1);
    if (next == nullptr || OwnsMainPlanet(next->id)) {
        mark->SetActive(false);
        return;
    }
    // The planet on view is the payer for the next one, so this is the test BuyPlanetId makes: the
    // mark lights when the purchase would go through.
    mark->SetActive(current->PermanentScore() >= next->unlock_price);
}

// The arrows stop at both ends of the row, although NextPlanetView and PreviousPlanetView
// themselves wrap round. A colony has neither arrow.
void BaseEconomy::SetPlanetSwitchButtons() {
    const PlanetHeaderPanel& header = Header();
    const Planet* current = CurrentMainPlanet();
    if (current == nullptr) {
        ui::Show(header.PlanetLeftButton, false);
        ui::Show(header.PlanetRightButton, false);
        return;
    }
    ui::Show(header.PlanetLeftButton, current->id > 0);
    ui::Show(header.PlanetRightButton, current->id < kMainPlanetsCount - 1);
    CheckNextPlanetCanBuy();
}

void BaseEconomy::PlanetCamDist() {
    if (const Planet* current = CurrentMainPlanet()) {
        // Planets whose size was capped bring the camera nearer. At its initial size a planet
        // gives 23.2; an initial size of 3 capped to 2 gives 3.2. The size must be set before this
        // runs.
        planetCamDist = 23.0F + (current->planetSize + 0.01F - current->planetSizeInitial) * 20.0F;
    }
}

void BaseEconomy::SetGeneralButtons(bool state) {
    const BottomBarPanel& bottom = BottomBar();
    // The shop depends on owning planet 0 alone, so it stays available when the rest of the
    // interface is switched off.
    ui::Show(bottom.ShopButton, OwnsMainPlanet(0));
    const bool g = state && OwnsMainPlanet(0);
    const PlanetBase* current = CurrentPlanet();
    const bool civilization_owned = current != nullptr && current->owner() >= 0;
    // An owner index of 0 or more takes away building, storage and production, while the bottom
    // panel stays.
    const bool planet_buttons = g && !civilization_owned;
    ui::Show(BuildButtons().BuildButtonsBar, planet_buttons);
    ui::Show(Header().StorageBar, planet_buttons);
    ui::Show(Header().ProductionLine, planet_buttons);
    ui::Show(bottom.BottomPanel, g);
}

void BaseEconomy::SetRealPlanetUI(bool state) {
    const PlanetCentrePanel& centre = Centre();
    const PlanetHeaderPanel& header = Header();
    // The root stays on even when state is false, since the shop button and other parts are
    // switched one by one.
    ui::Show(PlanetUIRoot, true);
    SetGeneralButtons(state);
    ui::Show(BubbleAreas().BubblesRoot, state);
    ui::Show(header.BoostIcon, state && boost > 1);
    ui::Show(header.ScoreImage, state);
    ui::Show(header.ScoreText, state);
    ui::Show(header.PlanetText, state);
    ui::Show(centre.PlanetBuyButton, state);
    ui::Show(centre.PlanetLockText, state);
    if (state) {
        if (Planet* main = CurrentMainPlanet()) {
            // Every showing of a main planet runs its full re-initialisation, which replaces the
            // building models and recomputes production and prices.
            main->REINIT();
        }
        ShowCurEnemy();
        ui::Show(BubbleAreas().evilBubbles, false);
    } else {
        // These two are only ever switched off here; showing the interface does not bring them
        // back.
        ui::Show(centre.PlanetLockDescText, false);
        ui::Show(BuildButtons().FirstBuildingHint, false);
        HideCurEnemy();
    }
    // The colony statistics of the main planet, the units button, the rebel lines and the terraforming
    // button come with the colonies, the units panel and terraforming.
}

}  // namespace starhold
