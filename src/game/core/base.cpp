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
#include "game/ui/settings.h"
#include "game/ui/shop_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

// Brings the game controller up in two steps that share static pointers. Awake publishes the
// object and looks up its scene nodes; Start then shows the loading screen, starts the time
// client, loads settings, runs the Prepare methods and starts the game task. Awake has to come
// first, because Start hands on the LoadingText found there.
Base* BaseShared::script = nullptr;
Base* BaseShared::Instance = nullptr;
platform::Node* BaseShared::LoadingScreen = nullptr;
platform::Text* BaseShared::LoadingText = nullptr;
std::array<Planet*, BaseShared::kMainPlanetsCount> BaseShared::mainPlanets{};
PlanetBase* BaseShared::current_planet_ = nullptr;

// Every part of the controller is a part of a Base.
Base& BaseShared::Self() {
    // The cast is unchecked, so a BaseShared that is not part of a Base must never reach it.
    return static_cast<Base&>(*this);
}
const Base& BaseShared::Self() const {
    return static_cast<const Base&>(*this);
}

void Base::ResetStatics() {
    script = nullptr;
    Instance = nullptr;
    LoadingText = nullptr;
    mainPlanets = {};
    current_planet_ = nullptr;
}

// Needs the platform's scene manager to be in place already. A missing canvas is tolerated: the
// nodes looked up beneath it are left null.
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

// Puts the time scale back to 1 both when showing and when hiding, so a pause or speed-up does not
// outlast either call.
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
    // Comes last, so the settings are loaded and the Prepare calls have returned before the task
    // is handed over.
    platform::Current().tasks->Start(StartGameThread(), &GetNode());
}

}  // namespace starhold
