// The game controller of the main scene: start sequence, per-frame loop, application events and restarts.
// Its methods are defined by subsystem (core/, economy/, map/, ui/); the interface's widgets live in the
// panel structs of src/game/ui/*_panel.h, reached through the accessors at the end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/map/civilization.h"
#include "game/military/defence.h"
#include "game/military/unit_upgrade.h"
#include "game/terraforming/terra_types.h"
#include "game/time/date_time.h"
#include "platform/scene.h"
#include "platform/tasks.h"
#include "platform/widgets.h"

namespace starhold {

namespace GameSaveData {
struct AllData;
struct PlanetData;
struct MotherData;
struct TransportData;
struct AsteroidData;
}  // namespace GameSaveData

class Planet;
class PlanetBase;
class SpaceLog;
struct StatsPanel;
struct PlanetHeaderPanel;
struct PlanetCentrePanel;
struct BuildButtonsPanel;
struct BottomBarPanel;
struct WindowsPanel;
struct ShopPanel;
struct TraderShipPanel;
struct BubbleAreasPanel;
struct EffectsPanel;

class Base : public platform::ComponentOf<Base> {
  public:
    // Shared constants other subsystems read.
    static constexpr float ColonyDPSBonus = 0.05F;
    static constexpr float ColonyStorageBonus = 0.05F;
    static constexpr int initialVisionRange = 7;
    static constexpr int initialFlyRange = 5;
    static constexpr int maxFlyRange = 10;
    static constexpr int level_cap = 35;
    static constexpr int numUpgrades = 35;
    static constexpr int min_rebels_shown = 5;
    static constexpr int kMainPlanetsCount = 5;
    static inline int maxBuildingsTotal = 100;  // set again at scene start

    static Base* script;  // the one controller of the running scene (Instance is the same object)
    static Base* Instance;
    static platform::Node* LoadingScreen;  // of the scene in front, with its text line
    static platform::Text* LoadingText;
    static std::array<Planet*, kMainPlanetsCount> mainPlanets;  // index = main planet id, set at load

    // Tables built on the controller's first frame; they keep their entries for the life of the scene.
    static std::vector<Civilization> civilizations;
    static std::vector<std::string> civilizations_names;
    static UnitUpgradeTable unit_upgrades;
    static DefenceTable defences;
    static float defencesMaxUnitsBonus;
    static std::vector<TerraElement> terraElements;
    static std::vector<std::string> planets_names;           // localised "Planet0".."Planet4"
    static inline std::vector<std::string> buildings_names;  // localised "building0".."building9"
    static inline std::vector<std::string> building_icons;   // sprite per building kind

    static PlanetBase* CurrentPlanet() { return current_planet_; }
    static void SetCurrentPlanetBase(PlanetBase* planet) { current_planet_ = planet; }
    static Planet* CurrentMainPlanet();  // the main planet view shown, or null (a colony or the map)

    Base();
    ~Base() override;

    // ---- Lifecycle (core/): run state, start sequence, events, restarts ----
    bool game_started = false;
    bool starting_game_thread = false;
    bool need_restart = false;
    bool game_focused = true;
    float generate_units_time = 0.0F;      // game time of the last unit-generation tick, s
    std::vector<int64_t> recent_pl_score;  // balances last shown in the stats panel
    std::function<void()> timerFunc;       // invoked every frame while set
    bool is_action_after_cloud = false;
    bool protection_hint_shown_in_session = false;
    int ExpeditionsBuildingNeedID = 4;
    float buildCameraZoomPlanet = 10.0F;
    float buildCameraZoomColony = 16.0F;
    float buildCameraZoomTarget = 10.0F;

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

    // ---- Profile creation, repair and conversion at start (save/), the static tables (core/) ----
    void LoadDefaultProfile();
    // The starting records, their time stamps at `now` (the trusted time).
    std::unique_ptr<GameSaveData::AllData> InitialObjectsData(DateTime now);
    std::vector<GameSaveData::PlanetData> InitialNebulas(DateTime now);
    void LoadMainPlanets();
    void ReinitMainPlanets();  // REINIT of each, after the map objects are reloaded
    void CheckOneTimeAchievements();
    // Old-format conversion; `now` (the trusted time) stands in for stamps the old keys lack.
    std::vector<GameSaveData::PlanetData> ConvertPlanets(std::vector<GameSaveData::MotherData>& mothers,
                                                         DateTime now);
    std::vector<GameSaveData::TransportData> ConvertTransports();
    // Resizes to `max` entries: missing -> all empty, shorter -> copied to the front, longer -> cut.
    static void FixArray(std::optional<std::vector<int>>& array, int max);
    static void FixArray(std::optional<std::vector<GameSaveData::AsteroidData>>& array, int max);
    static void FixArray(std::optional<std::vector<GameSaveData::TransportData>>& array, int max);
    void PrepareCivilizations();
    void PrepareCivilizationsNames();
    void PrepareUpgrades();
    void PrepareDefences();
    void PrepareTerraElements();
    // Adds `count` random terraforming elements to the stock, asks for a save and shows what was found.
    void GiveRandomTerraElements(int count);
    static std::string CurrencySprite(int id);  // of main planet `id`

    // ---- Main planets (economy/): buildings, production, level, navigation ----
    int boost = 1;  // production multiplier in force
    int saved_boost_id = 1;
    int level = 1;
    int population_step = 10;
    int population_coeff = 4;
    float TAPbonusTotal = 0.0F;         // tap bonus factor (scene value)
    float last_obj_add_time = -100.0F;  // game time of the last building purchase, s
    int first_build_id = 0;
    bool showing_first_build_award = false;
    float planetCamDist = 23.0F;
    std::vector<platform::Color> planets_bg_color = {{0.85F, 0.90F, 1.00F, 1.0F},  // behind each main planet
                                                     {1.00F, 0.82F, 0.78F, 1.0F},
                                                     {0.80F, 1.00F, 0.85F, 1.0F},
                                                     {0.95F, 0.80F, 1.00F, 1.0F},
                                                     {0.80F, 0.95F, 1.00F, 1.0F}};

    void ButtonClick(int building_id);
    void UpdateBuildingsButtons();
    void UpdateDPSBar(float dps);
    static std::string FormatCurrency(int64_t num) { return FormatCurrency(num, false); }
    static std::string FormatCurrency(int64_t num, bool full);
    static std::string TimeSpanToString(TimeSpan span);  // "1d 3h", "2h 5m", "4m 10s", "59s"; "" if negative
    void UpdateLevel();
    int GetLevel() const;
    void SaveLevel();
    int64_t PopulationNeed(int lv) const;
    void UnlockBuildingToOthers(int building_id);
    void ShowScienceConnectionMessage(int buildingID);
    void CheckBuildingAchievement(int building_id);
    platform::Task ShowFirstBuildingAward();
    void SetCurrentPlanet(int new_id);
    void SetCurrentPlanet(PlanetBase* new_planet);
    void SetCurrentPlanet();
    int GetCurPlanetID() const;
    void SaveCurPlanetID(int new_id);
    void SaveCurPlanetID();
    void NextPlanetView();
    void PreviousPlanetView();
    void ShowFullPlanet();
    void ShowFullPlanet(PlanetBase* planet);
    void CheckPlanetBuyButton();
    void SetupPlanetBuyButton(platform::Node* buy_button, int planet_id);
    void BuyCurPlanet();
    void BuyPlanetId(int planet_id);
    void CheckNextPlanetCanBuy();
    void SetPlanetSwitchButtons();
    void CheckPlanetUnlockAchievement(int planet_id);
    void PlanetCamDist();
    void SetRealPlanetUI(bool state);
    void SetGeneralButtons(bool state);
    void ShowMapPanel(PlanetBase* base);  // the map's bottom panel for a selected base (map/)
    void HideMapPanel();

    // ---- Bubbles, taps and flying numbers (economy/, ui/) ----
    std::vector<std::string> cloud_sprites;  // rebel cloud pictures 0..3
    platform::Node* UnitsButton = nullptr;   // protein icons fly from it into the bubbles (null: none fly)
    static inline size_t cur_text_id = 0;    // round-robin indices of the flying pools
    static inline size_t cur_image_id = 0;
    std::string BubbleSpriteByRebels(float rebels) const { return BubbleSpriteByRebels(rebels, false); }
    std::string BubbleSpriteByRebels(float rebels, bool cloudOnly) const;
    std::string BubbleSpriteByUnits(float unitsPercent) const;
    void CheckFirstTapHint();
    void PrepareBubbleSpawners();  // binds the bubble areas to their planets
    void PrepareEffects();
    // Positions are screen pixels.
    void PopScoreText(int64_t s);
    void PopScoreText(int64_t s, glm::vec2 pos, float scale, bool flyIcon);
    void PopText(const std::string& txt, glm::vec2 pos, float scale, platform::Color col);
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to) { LaunchFlyingFx(from, to, 2000.0F, 0.0F); }
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd);
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd, const std::string& sprite);
    glm::vec2 GetCurFlyingFxTarget() const;

    // ---- Interface shell (ui/): preparation, windows, sounds ----
    static inline SpaceLog* spaceLog = nullptr;  // set when the log is initialised
    int player_avatar_id = 0;                    // the player's civilization picture
    void PrepareUI();
    void ShowInfoWindow(const std::string& title, const std::string& text);
    void ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func);
    void ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func,
                        std::function<void()> yesFunc, std::function<void()> noFunc);
    void CloseInfoWindow();
    void ShowEventWindow(const std::string& sprite, const std::string& title, const std::string& text);
    void CloseEventWindow();
    bool WindowsCoverScreen() const;
    bool IsPointerOverUIObject() const;
    void PlayButtonSound();
    void PlayCoinSound();
    static void PlaySound(std::string_view clip, float volume = 1.0F);

    // ---- Gold, boosts, storage extender and shop (economy/) ----
    int gold = 0;
    bool extender = false;  // the storage extender is in force
    bool premiumRocket = false;
    DateTime boostEndTime{};
    DateTime extenderEndTime{};
    double check_extender_next_time = -1.0;  // game time of the next extender check, s
    struct BoostPicture {                    // the boost icon in the kind's colour
        const char* sprite;
        platform::Color color;
    };
    static const BoostPicture BoostImage2;
    static const BoostPicture BoostImage3;
    static const BoostPicture BoostImage5;

    void CheckfreeGold();
    int GetGold();
    bool SpendGold(int val);  // false when short or negative
    bool AddGold(int val);    // before the start the gold waits in AddGoldPending; zero or less is refused
    bool SaveGold(int val);
    void UpdateGoldLabel();
    void RequestBuyGold(int need);  // offers the real-money tab of the shop
    platform::Task AddGoldPending(int val);
    void AddGold150() { AddGold(150); }
    void AddGold1000() { AddGold(1000); }
    void AddGold5000() { AddGold(5000); }
    void AddGold20000() { AddGold(20000); }
    void AddGold100000() { AddGold(100000); }
    void AddGoldError();
    bool ReadPremiumRocket();
    void SetPremiumRocket();
    void AddBoostTime(int hours) { AddBoostTime(hours, 0, 2); }
    void AddBoostTime(int hours, int minutes, int id);
    bool GetBoostEndTime();
    // The boost runs while its end is after `now` (the trusted time); an ended one is removed.
    void CheckBoost(DateTime now);
    void RemoveBoost();
    void SetBoostMarker(int id);
    void FastCheckBoost() {}
    void AddPermanentExtender();
    bool GetExtenderEndTime();
    // At most once a second of game time (`game_seconds`): the extender holds while permanent or its end is
    // after `now` (the trusted time); an ended one is removed.
    void CheckExtender(double game_seconds, DateTime now);
    void RemoveExtender();
    void ShowExtenderOnStoragePanel();  // marker, add button, title colour and slider width
    void FastCheckExtender() {}
    // real > 0 opens the real-money tab, else the items tab scrolled to item `prem`.
    void OpenShop() { OpenShop(1, 0); }
    void OpenShop(int real, int prem);
    void CloseShop();
    void ShopItems_Prepare() { ShopItems_Prepare(0); }
    void ShopItems_Prepare(int scroll_to_id);
    void ShopGoldPacks_Prepare();
    void ShowBoostWindow() { OpenShop(0, 4); }
    void ShowHarvesterWindow() { OpenShop(0, 1); }
    void BuyShopItem(int item);  // pays with SpendGold, else offers the real-money tab
    void ChestWindowOpen(int random_elements);
    void PrepareShop();
    void BindShopButtons();  // the gold, shop, boost-add and storage-add buttons

    // ---- Visiting trader ships (economy/) ----
    std::vector<std::string> trader_ship_sprites{"icon/trader", "icon/ship", "icon/cruiser"};
    std::vector<std::string> civilizations_sprites = DefaultCivilizationSprites();
    static std::vector<std::string> DefaultCivilizationSprites();
    std::string GetEnemyCivilizationSprite(int id) const;
    void PrepareTraderShip();
    glm::vec2 RandomEnemyStartPoint() const;  // screen pixels, as the target
    glm::vec2 EnemyTargetScreenPoint() const;
    void ShowEnemy(int id);
    void ShowCurEnemy();
    void HideCurEnemy();
    void CurEnemyBarUpdate(float timeTillStrike);
    void EnemyButtonClick();
    void EnemyAnimUpdate(Planet& planet, float timeLeft);

    // ---- The interface (found by PrepareUI); include a panel's header to use its widgets ----
    platform::Node* Canvas() const { return canvas_; }
    platform::Node* SafeAreaPanel() const { return safe_area_panel_; }
    platform::Node* PlanetUIRoot = nullptr;  // "PlanetUI": the planet view's panels
    StatsPanel& Stats() const;
    PlanetHeaderPanel& Header() const;
    PlanetCentrePanel& Centre() const;
    BuildButtonsPanel& BuildButtons() const;
    BottomBarPanel& BottomBar() const;
    WindowsPanel& Windows() const;
    ShopPanel& Shop() const;
    TraderShipPanel& TraderShip() const;
    BubbleAreasPanel& BubbleAreas() const;
    EffectsPanel& Effects() const;

  private:
    struct Panels;

    platform::Task ActionAfterClouds(std::function<void()> action);
    void SaveOnEvent();

    static PlanetBase* current_planet_;
    std::unique_ptr<Panels> panels_;
    platform::Node* canvas_ = nullptr;
    platform::Node* safe_area_panel_ = nullptr;
    platform::Node* build_view_ = nullptr;
    platform::Node* build_camera_ = nullptr;  // "BuildCamera", followed every frame
    platform::Node* background_ = nullptr;    // "Background", the star picture behind the planets
    platform::TaskHandle cloud_task_{};
};

}  // namespace starhold
