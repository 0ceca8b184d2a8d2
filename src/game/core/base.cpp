// The game controller's creation, first frame and loading screen.
#include "game/core/base.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/services/localize.h"
#include "game/time/time_client.h"
#include "game/ui/bottom_bar_panel.h"
#include "game/ui/bubble_areas_panel.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/effects_panel.h"
#include "game/ui/planet_centre_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/settings.h"
#include "game/ui/shop_panel.h"
#include "game/ui/stats_panel.h"
#include "game/ui/trader_ship_panel.h"
#include "game/ui/windows_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

Base* Base::script = nullptr;
Base* Base::Instance = nullptr;
platform::Node* Base::LoadingScreen = nullptr;
platform::Text* Base::LoadingText = nullptr;
std::array<Planet*, Base::kMainPlanetsCount> Base::mainPlanets{};
PlanetBase* Base::current_planet_ = nullptr;

// The panels live with the controller; a source includes the headers of those it uses.
struct Base::Panels {
    StatsPanel stats;
    PlanetHeaderPanel header;
    PlanetCentrePanel centre;
    BuildButtonsPanel build_buttons;
    BottomBarPanel bottom_bar;
    WindowsPanel windows;
    ShopPanel shop;
    TraderShipPanel trader_ship;
    BubbleAreasPanel bubble_areas;
    EffectsPanel effects;
};

Base::Base() : panels_(std::make_unique<Panels>()) {}
Base::~Base() = default;

StatsPanel& Base::Stats() const {
    return panels_->stats;
}
PlanetHeaderPanel& Base::Header() const {
    return panels_->header;
}
PlanetCentrePanel& Base::Centre() const {
    return panels_->centre;
}
BuildButtonsPanel& Base::BuildButtons() const {
    return panels_->build_buttons;
}
BottomBarPanel& Base::BottomBar() const {
    return panels_->bottom_bar;
}
WindowsPanel& Base::Windows() const {
    return panels_->windows;
}
ShopPanel& Base::Shop() const {
    return panels_->shop;
}
TraderShipPanel& Base::TraderShip() const {
    return panels_->trader_ship;
}
BubbleAreasPanel& Base::BubbleAreas() const {
    return panels_->bubble_areas;
}
EffectsPanel& Base::Effects() const {
    return panels_->effects;
}

void Base::ResetStatics() {
    script = nullptr;
    Instance = nullptr;
    LoadingText = nullptr;
    mainPlanets = {};
    current_planet_ = nullptr;
}

void Base::Awake() {
    script = this;
    Instance = this;
    game_started = false;
    platform::SceneManager& scenes = *platform::Current().scenes;
    canvas_ = scenes.FindByName("Canvas");
    safe_area_panel_ = canvas_ != nullptr ? canvas_->Find("SafeAreaPanel") : nullptr;
    if (LoadingScreen == nullptr && canvas_ != nullptr) {
        LoadingScreen = canvas_->Find("LoadingScreen_2");
        if (LoadingScreen != nullptr) {
            platform::Node* text = LoadingScreen->Find("TextLoading");
            LoadingText = text != nullptr ? text->GetComponent<platform::Text>() : nullptr;
        }
    }
    Shop().root = canvas_ != nullptr ? canvas_->Find(ShopPanel::kRoot) : nullptr;
    build_view_ = scenes.FindByName("BuildView");
    build_camera_ = scenes.FindByName("BuildCamera");
    background_ = scenes.FindByName("Background");
}

void Base::Loading(bool state) {
    platform::Current().clock->SetTimeScale(1.0);
    if (LoadingScreen != nullptr) {
        LoadingScreen->SetActive(state);
    }
    if (LoadingText != nullptr) {
        LoadingText->text = Localize("_loading_");
    }
}

void Base::Start() {
    Loading(true);
    if (TimeClient::Instance != nullptr) {
        TimeClient::Instance->StartClient(LoadingText);
    } else {
        platform::LogError("Base: no time client in the scene");
    }
    mainPlanets = {};
    maxBuildingsTotal = 100;
    protection_hint_shown_in_session = false;
    ExpeditionsBuildingNeedID = 4;
    Settings::LoadSettings();
    Settings::CheckSoundsState();
    PrepareUI();
    PrepareCivilizations();
    PrepareTerraElements();
    PrepareDefences();
    PrepareUpgrades();
    platform::Current().tasks->Start(StartGameThread(), &GetNode());
}

}  // namespace starhold
