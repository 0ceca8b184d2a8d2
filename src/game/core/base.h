// The game controller of the main scene: start sequence, per-frame loop, application events and restarts.
// Its parts below hold what the subsystems share (core/base_shared.h), the interface shell
// (ui/base_interface.h) and the main-planet economy (economy/base_economy.h); everything is reached as
// Base::script->X.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/economy/base_economy.h"
#include "platform/scene.h"
#include "platform/tasks.h"

namespace starhold {

namespace GameSaveData {
struct AllData;
struct PlanetData;
struct MotherData;
struct TransportData;
struct AsteroidData;
}  // namespace GameSaveData

class Base : public platform::ComponentOf<Base>, public BaseEconomy {
  public:
    // Run state (never saved).
    bool starting_game_thread = false;
    bool need_restart = false;
    bool game_focused = true;
    float generate_units_time = 0.0F;      // game time of the last unit-generation tick, s
    std::vector<int64_t> recent_pl_score;  // balances last shown in the stats panel
    std::function<void()> timerFunc;       // invoked every frame while set
    bool is_action_after_cloud = false;
    bool protection_hint_shown_in_session = false;

    Base() = default;

    // ---- Lifecycle: first frame, start sequence, frames, events, restarts ----
    static void ResetStatics();  // when a scene is unloaded
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    static void Loading(bool state);  // the loading screen, with the localised "_loading_"
    platform::Task StartGameThread();
    void StartGame();
    void Restart();
    void CheckAndRestart();
    bool isRestartAllowed() const;
    void UpdateCommonStats();
    void GenerateUnits();
    void EnableAllCameras(bool state);
    void StartActionAfterClouds(std::function<void()> action);
    void MapButtonClick();
    void ShowWorldMap();               // hides the planet views and shows the galaxy map with fresh ranks
    void PlaceBuildCamera(bool snap);  // toward the current view (at once with `snap`)
    void Pause() {}
    void Unpause() {}
    void PrepareUI();  // the look-up of every panel and the bindings of the controls (ui/prepare_ui.cpp)

    // ---- Profile creation, repair and conversion at start (save/) ----
    void LoadDefaultProfile();
    // While the save file cannot be used: tries it again every few seconds, tells the player when saves fail
    // or work again, and restarts into the saved game once the file holds it again.
    platform::Task WatchStore();
    bool store_problem_at_start = false;  // the game began without a usable save file (told at StartGame)
    // The starting records, their time stamps at `now` (the trusted time).
    std::unique_ptr<GameSaveData::AllData> InitialObjectsData(DateTime now);
    std::vector<GameSaveData::PlanetData> InitialNebulas(DateTime now);
    void CheckOneTimeAchievements();
    // Old-format conversion; `now` (the trusted time) stands in for stamps the old keys lack.
    std::vector<GameSaveData::PlanetData> ConvertPlanets(std::vector<GameSaveData::MotherData>& mothers,
                                                         DateTime now);
    std::vector<GameSaveData::TransportData> ConvertTransports();
    // Resizes to `max` entries: missing -> all empty, shorter -> copied to the front, longer -> cut.
    static void FixArray(std::optional<std::vector<int>>& array, int max);
    static void FixArray(std::optional<std::vector<GameSaveData::AsteroidData>>& array, int max);
    static void FixArray(std::optional<std::vector<GameSaveData::TransportData>>& array, int max);

    // ---- The static tables (base_tables.cpp) ----
    void PrepareCivilizations();
    void PrepareCivilizationsNames();
    void PrepareUpgrades();
    void PrepareDefences();
    void PrepareTerraElements();

  private:
    platform::Task ActionAfterClouds(std::function<void()> action);
    void SaveOnEvent();

    platform::Node* build_camera_ = nullptr;  // "BuildCamera", followed every frame
    platform::Node* background_ = nullptr;    // "Background", the star picture behind the planets
    platform::TaskHandle cloud_task_{};
};

}  // namespace starhold
