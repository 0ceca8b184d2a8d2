// The start sequence: wait for the clock, the world map, the profile and the online services, then start.
#include "game/core/base.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tasks.h"

#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/save/profile_backup.h"
#include "game/services/localize.h"
#include "game/services/my_ads.h"
#include "game/services/my_play_services.h"
#include "game/services/store_page.h"
#include "game/time/time_client.h"
#include "game/ui/network_overlay.h"
#include "platform/widgets.h"

#include "game/core/safeguards.h"

namespace starhold {

// Each wait of the start task yields until after the next fixed physics step and then tests its condition
// again, so a restart requested on the way (end of frame) replaces the scene before the next step runs.
platform::Task Base::StartGameThread() {
    starting_game_thread = true;
    platform::LogInfo("Base: Waiting for time server...");

    do {
        co_await platform::AfterFixedStep();
    } while (!TimeClient::connected);
    if (LoadingText != nullptr) {
        LoadingText->text = Localize("_loading_");
    }
    co_await platform::EndOfFrame();

    do {
        co_await platform::AfterFixedStep();
    } while (Worldmap::Instance == nullptr ||
             (!Worldmap::Instance->isReady() && !Worldmap::Instance->HasFailed()));
    if (!Worldmap::Instance->isReady()) {
        if (LoadingText != nullptr) {
            LoadingText->text = Localize("galaxy_unreadable");
        }
        co_return;  // without the map no profile can be made or checked
    }
    LoadDefaultProfile();
    if (platform::Current().scenes->IsLoadPending()) {
        co_return;  // a created profile restarts the game: nothing more of this run matters
    }

    do {
        co_await platform::AfterFixedStep();
    } while (MyPlayServices::Instance == nullptr);
    MyPlayServices::Instance->StartServices();
    platform::LogInfo("Base: Waiting for player...");

    do {
        co_await platform::AfterFixedStep();
    } while (!Player::IsDataLoaded() || !MyPlayServices::Instance->IsCloudChecked ||
             NetworkOverlay::IsEnabled());

    for (TerraElement& element : terraElements) {
        element.Load();
    }
    for (Civilization& civilization : civilizations) {
        civilization.LoadWar();
    }
    LoadMainPlanets();
    PrepareBubbleSpawners();
    Worldmap::Instance->ReloadAllBases();
    ReinitMainPlanets();
    ReadPremiumRocket();
    GetGold();
    const DateTime now = TimeClient::GetCurrentTime();
    CheckExtender(platform::GameTime(), now);
    CheckBoost(now);
    StartGame();
    game_started = true;
    EnableAllCameras(true);
    Loading(false);
    CheckOneTimeAchievements();
    StorePage::StartFetch(GetNode());
    if (MyAds::Instance != nullptr) {
        MyAds::Instance->StartServices();
    }
    starting_game_thread = false;
}

void Base::StartGame() {
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    const int planet_id = prefs.GetInt("curPlanetId", 0);
    if (Worldmap::Instance != nullptr) {
        SetCurrentPlanet(Worldmap::GetBaseByID(planet_id) != nullptr ? planet_id : 0);
        ShowWorldMap();
    }
    PlaceBuildCamera(true);
    if (const std::string kept = ProfileBackup::TakeNotice(prefs); !kept.empty()) {
        platform::LogInfo("Base: telling the player the old profile is kept under '" + kept + "'");
        ShowEventWindow("icon/info", Localize("profile_kept_title"), Localize("profile_kept"));
    }
    GameSaveData::AllData* data = Player::current_data.get();
    if (data != nullptr && data->app_rated == 2) {
        AddBoostTime(0, 10, 2);
        data->app_rated = 3;
    }
}

}  // namespace starhold
