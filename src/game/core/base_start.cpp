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
#include "game/save/profile_time.h"
#include "game/save/start_notice.h"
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
    platform::Current().tasks->Start(WatchStore(), &GetNode());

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
    const DateTime now = ProfileNow();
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
    // The player hears of a save file that cannot be used first: that is what decides whether this game
    // lasts.
    const StartNotice::Notice notice = StartNotice::Take(prefs);
    const platform::StoreProblem problem = prefs.Status().problem;
    if (problem != platform::StoreProblem::None) {
        const StartNotice::Words words = StartNotice::WordsForProblem(problem, store_problem_at_start);
        platform::LogInfo("Base: telling the player that progress is not saved");
        ShowEventWindow("icon/info", words.title, words.text);
    } else if (notice.kind != StartNotice::Kind::None) {
        const StartNotice::Words words = StartNotice::WordsFor(notice);
        platform::LogInfo("Base: telling the player: " + words.title);
        ShowEventWindow("icon/info", words.title, words.text);
    }
    GameSaveData::AllData* data = Player::current_data.get();
    if (data != nullptr && data->app_rated == 2) {
        AddBoostTime(0, 10, 2);
        data->app_rated = 3;
    }
}

platform::Task Base::WatchStore() {
    constexpr double kRetrySeconds = 5.0;  // how often a save file that cannot be used is tried again
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    platform::StoreProblem told = prefs.Status().problem;  // a problem at the start is told by StartGame
    while (true) {
        co_await platform::WaitRealSeconds(kRetrySeconds);
        platform::StoreStatus status = prefs.Status();
        if (status.problem != platform::StoreProblem::None) {
            prefs.Flush();  // the store tries the disk again
            status = prefs.Status();
        }
        if (status.reloads != Player::StoreReloadsAtLoad()) {
            platform::LogError(
                "Base: the save file can be used again and holds the saved game; restarting into it");
            StartNotice::Keep(prefs, {StartNotice::Kind::StoreBack, 0});
            prefs.Flush();
            Restart();
            co_return;
        }
        if (status.problem == told || !game_started) {
            continue;
        }
        const StartNotice::Words words =
            status.problem == platform::StoreProblem::None
                ? StartNotice::Words{Localize("save_resumed_title"), Localize("save_resumed")}
                : StartNotice::WordsForProblem(status.problem, false);
        if (status.problem == platform::StoreProblem::None) {
            platform::LogInfo("Base: the save file works again");
        } else {
            platform::LogError("Base: saves fail (" + status.detail + ")");
        }
        ShowEventWindow("icon/info", words.title, words.text);
        told = status.problem;
    }
}

}  // namespace starhold
