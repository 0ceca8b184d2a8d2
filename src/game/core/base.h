// The game controller of the main scene: start sequence, per-frame loop, application events and restarts.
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

namespace platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace platform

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
class BubbleSpawner;
class Bubble;
class FlyingNumber;
class FlyingImage;
class SpaceLog;
class ShopScroll;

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

    // The one controller of the running scene (Instance is the same object).
    static Base* script;
    static Base* Instance;
    // The loading screen of the scene in front and its text line.
    static platform::Node* LoadingScreen;
    static platform::Text* LoadingText;
    // The five main planet views, index = main planet id; filled when the planets are loaded.
    static std::array<Planet*, kMainPlanetsCount> mainPlanets;

    // Tables built on the controller's first frame; they keep their entries for the life of the scene.
    static std::vector<Civilization> civilizations;
    static std::vector<std::string> civilizations_names;
    static UnitUpgradeTable unit_upgrades;
    static DefenceTable defences;
    static float defencesMaxUnitsBonus;
    static std::vector<TerraElement> terraElements;
    // Localised names of the five main planets ("Planet0".."Planet4"), filled when the interface is prepared.
    static std::vector<std::string> planets_names;

    static PlanetBase* CurrentPlanet() { return current_planet_; }
    static void SetCurrentPlanetBase(PlanetBase* planet) { current_planet_ = planet; }

    // Run state (never saved).
    bool game_started = false;
    bool starting_game_thread = false;
    bool need_restart = false;
    bool game_focused = true;
    float generate_units_time = 0.0F;      // game time of the last unit-generation tick, s
    std::vector<int64_t> recent_pl_score;  // balances last shown in the stats panel
    std::function<void()> timerFunc;       // invoked every frame while set
    bool is_action_after_cloud = false;
    float last_obj_add_time = -100.0F;  // game time of the last building purchase, s
    bool protection_hint_shown_in_session = false;

    int ExpeditionsBuildingNeedID = 4;
    int boost = 1;  // production multiplier in force
    int saved_boost_id = 1;
    int population_step = 10;
    int population_coeff = 4;
    float buildCameraZoomPlanet = 10.0F;
    float buildCameraZoomColony = 16.0F;
    float buildCameraZoomTarget = 10.0F;
    double check_extender_next_time = -1.0;  // game time of the next extender check, s
    int level = 1;

    // Clears the statics that belong to the main scene (run when a scene is unloaded).
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Shows or hides the loading screen and sets its line to the localised "_loading_".
    static void Loading(bool state);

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
    // Hides the planet views and shows the galaxy map with fresh ranks.
    void ShowWorldMap();
    void Pause() {}
    void Unpause() {}

    // Profile creation and repair at start.
    void LoadDefaultProfile();
    // The starting records, their time stamps at `now` (the trusted time).
    std::unique_ptr<GameSaveData::AllData> InitialObjectsData(DateTime now);
    std::vector<GameSaveData::PlanetData> InitialNebulas(DateTime now);
    void LoadMainPlanets();
    void PrepareCivilizations();
    void PrepareCivilizationsNames();
    void CheckOneTimeAchievements();
    void PrepareUpgrades();
    void PrepareDefences();
    void PrepareTerraElements();
    // Old-format conversion: the map objects' records and the transport slots from the old keys; `now` (the
    // trusted time) stands in for stamps the old keys lack.
    std::vector<GameSaveData::PlanetData> ConvertPlanets(std::vector<GameSaveData::MotherData>& mothers,
                                                         DateTime now);
    std::vector<GameSaveData::TransportData> ConvertTransports();
    // Resizes to `max` entries: missing -> all empty, shorter -> copied to the front, longer -> cut.
    static void FixArray(std::optional<std::vector<int>>& array, int max);
    static void FixArray(std::optional<std::vector<GameSaveData::AsteroidData>>& array, int max);
    static void FixArray(std::optional<std::vector<GameSaveData::TransportData>>& array, int max);
    // The currency icon of main planet `id`.
    static std::string CurrencySprite(int id);

    // The player's level from the population (grows with the economy).
    void UpdateLevel();
    // Adds `count` random terraforming elements to the stock, asks for a save and shows what was found.
    void GiveRandomTerraElements(int count);
    // "1d 3h", "2h 5m", "4m 10s", "59s"; empty for a negative span.
    static std::string TimeSpanToString(TimeSpan span);

    // Gold, boosts and the storage extender (copies of the profile's records, refreshed by the checks).
    int gold = 0;
    bool extender = false;  // the storage extender is in force
    bool premiumRocket = false;
    DateTime boostEndTime{};
    DateTime extenderEndTime{};

    void CheckfreeGold();
    int GetGold();
    bool ReadPremiumRocket();
    void AddBoostTime(int hours, int minutes, int id);
    bool GetBoostEndTime();
    // The boost runs while its end is after `now` (the trusted time); an ended one is removed.
    void CheckBoost(DateTime now);
    void RemoveBoost();
    // At most once a second of game time (`game_seconds`): the extender holds while permanent or its end is
    // after `now` (the trusted time); an ended one is removed.
    void CheckExtender(double game_seconds, DateTime now);
    void RemoveExtender();

    // ---- Main planets: buildings, production, storage, level ----
    static inline std::vector<std::string> buildings_names;  // localised "building0".."building9"
    static inline std::vector<std::string> building_icons;   // sprite per building kind
    float TAPbonusTotal = 0.0F;                              // tap bonus factor (scene value)
    int first_build_id = 0;
    bool showing_first_build_award = false;

    // REINIT of each main planet, in the start sequence after the map objects are reloaded.
    void ReinitMainPlanets();
    void ButtonClick(int building_id);
    void UpdateBuildingsButtons();
    void UpdateDPSBar(float dps);
    static std::string FormatCurrency(int64_t num) { return FormatCurrency(num, false); }
    static std::string FormatCurrency(int64_t num, bool full);
    int GetLevel() const;
    void SaveLevel();
    int64_t PopulationNeed(int lv) const;
    void UnlockBuildingToOthers(int building_id);
    void ShowScienceConnectionMessage(int buildingID);
    void CheckBuildingAchievement(int building_id);
    void CloseEventWindow();
    platform::Task ShowFirstBuildingAward();

    // ---- Planet navigation and unlocking ----
    float planetCamDist = 23.0F;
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
    // The background's tint behind each main planet (scene setting).
    std::vector<platform::Color> planets_bg_color = {{0.85F, 0.90F, 1.00F, 1.0F},
                                                     {1.00F, 0.82F, 0.78F, 1.0F},
                                                     {0.80F, 1.00F, 0.85F, 1.0F},
                                                     {0.95F, 0.80F, 1.00F, 1.0F},
                                                     {0.80F, 0.95F, 1.00F, 1.0F}};
    // Moves the build camera and the background toward the current view (at once with `snap`).
    void PlaceBuildCamera(bool snap);
    // The map's bottom panel for a selected base (the buy button of a main planet not yet bought).
    void ShowMapPanel(PlanetBase* base);
    void HideMapPanel();
    void SetGeneralButtons(bool state);
    // The main planet view shown, or null (a colony or the map).
    static Planet* CurrentMainPlanet();

    // ---- Resource bubbles and taps ----
    platform::Node* BubblesRoot = nullptr;    // "Bubbles": one resource area per main planet
    BubbleSpawner* evilBubbles = nullptr;     // "BubblesColonyEvil"
    BubbleSpawner* proteinBubbles = nullptr;  // "BubblesProtein"
    std::vector<std::string> cloud_sprites;   // rebel cloud pictures 0..3
    std::string BubbleSpriteByRebels(float rebels) const { return BubbleSpriteByRebels(rebels, false); }
    std::string BubbleSpriteByRebels(float rebels, bool cloudOnly) const;
    std::string BubbleSpriteByUnits(float unitsPercent) const;
    void CheckFirstTapHint();
    void PlayCoinSound();
    // Binds the bubble areas to their planets and prepares the flying numbers and icons.
    void PrepareBubbleSpawners();
    void PrepareEffects();

    platform::Node* UnitsButton = nullptr;  // protein icons fly from it into the bubbles (null: none fly)
    // Flying numbers and icons (pools under "Effects", used round-robin); positions are screen pixels.
    std::vector<FlyingNumber*> flying_score_texts;
    std::vector<FlyingImage*> flying_score_images;
    static inline size_t cur_text_id = 0;
    static inline size_t cur_image_id = 0;
    void PopScoreText(int64_t s);
    void PopScoreText(int64_t s, glm::vec2 pos, float scale, bool flyIcon);
    void PopText(const std::string& txt, glm::vec2 pos, float scale, platform::Color col);
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to) { LaunchFlyingFx(from, to, 2000.0F, 0.0F); }
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd);
    void LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd, const std::string& sprite);
    glm::vec2 GetCurFlyingFxTarget() const;

    // ---- Interface shell: windows, sounds, pointer checks ----
    void PrepareUI();
    // The controls that open the shop (the gold button, the shop button, the boost and storage add buttons).
    void BindShopButtons();
    void ShowInfoWindow(const std::string& title, const std::string& text);
    void ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func);
    void ShowInfoWindow(const std::string& title, const std::string& text, std::function<void()> func,
                        std::function<void()> yesFunc, std::function<void()> noFunc);
    void CloseInfoWindow();
    // The event window: a picture, a title and a text over the planet view.
    void ShowEventWindow(const std::string& sprite, const std::string& title, const std::string& text);
    bool WindowsCoverScreen() const;
    bool IsPointerOverUIObject() const;
    void PlayButtonSound();
    static void PlaySound(std::string_view clip, float volume = 1.0F);

    // The planet view's interface (found by PrepareUI by name under the safe-area panel).
    struct BuildingButtonUI {
        platform::Node* root = nullptr;
        platform::Button* button = nullptr;
        platform::Image* image = nullptr;
        platform::Text* title = nullptr;
        platform::Text* price = nullptr;       // "Price"
        platform::Text* production = nullptr;  // "Production"
        platform::Image* currency = nullptr;
    };
    std::array<BuildingButtonUI, 10> buildingButtons{};
    platform::Node* PlanetUIRoot = nullptr;  // "PlanetUI": everything of the planet view's interface
    platform::Node* BuildButtonsBar = nullptr;
    platform::Node* BuildingNewMark = nullptr;    // the single "new" mark of the building buttons
    platform::Node* FirstBuildingHint = nullptr;  // "Tap to build!" over button 0
    platform::Text* FirstBuildingHintText = nullptr;
    platform::Node* TapHint = nullptr;  // "tapToGetRes"
    platform::Text* TapHintText = nullptr;
    platform::Text* PlanetText = nullptr;
    platform::Image* ScoreImage = nullptr;
    platform::Text* ScoreText = nullptr;
    platform::Text* PlanetLockText = nullptr;
    platform::Text* PlanetLockDescText = nullptr;
    platform::Button* PlanetLeftButton = nullptr;
    platform::Button* PlanetRightButton = nullptr;
    platform::Node* PlanetNewMark = nullptr;
    platform::Node* PlanetBuyButton = nullptr;
    platform::Node* PlanetBuyButton2 = nullptr;
    platform::Button* MapButton = nullptr;
    platform::Button* ShopButton = nullptr;
    platform::Button* ExpeditionButton = nullptr;
    platform::Button* TerraformButton = nullptr;
    platform::Node* BottomPanel = nullptr;
    platform::Node* StorageBar = nullptr;
    platform::Slider* StorageSlider = nullptr;
    platform::Text* StoragePercentText = nullptr;
    platform::Text* StorageTitleText = nullptr;
    platform::Node* StorageFullLine = nullptr;
    platform::Node* ExtenderMarker = nullptr;
    platform::Node* StorageAddButton = nullptr;
    platform::Node* ProductionLine = nullptr;
    platform::Text* DPSText = nullptr;
    platform::Node* BoostIcon = nullptr;
    platform::Image* BoostIconImage = nullptr;
    platform::Text* BoostTimerText = nullptr;
    platform::Text* GoldText = nullptr;
    std::array<platform::Text*, 5> planetScoreTexts{};
    std::array<platform::Image*, 5> planetScoreImages{};
    platform::Color planet_money_stat_text_color{1.0F};
    platform::Slider* LevelSlider = nullptr;
    platform::Text* LevelText = nullptr;
    platform::Text* PopulationText = nullptr;
    platform::Text* LevelSliderText = nullptr;
    platform::Node* StatsNewMark = nullptr;
    platform::Node* InfoWindow = nullptr;
    platform::Text* InfoWindowTitle = nullptr;
    platform::Text* InfoWindowText = nullptr;
    platform::Button* InfoWindowOk = nullptr;
    platform::Button* InfoWindowYes = nullptr;
    platform::Button* InfoWindowNo = nullptr;
    platform::Node* EventWindow = nullptr;
    platform::Image* EventWindowImage = nullptr;
    platform::Text* EventWindowTitle = nullptr;
    platform::Text* EventWindowText = nullptr;
    platform::Button* EventWindowButton = nullptr;

    // ---- Gold, boosts, storage extender and shop ----
    // The pictures of the boost kinds x2, x3 and x5: the boost icon in the kind's colour.
    struct BoostPicture {
        const char* sprite;
        platform::Color color;
    };
    static const BoostPicture BoostImage2;
    static const BoostPicture BoostImage3;
    static const BoostPicture BoostImage5;
    static constexpr int kShopItems = 9;  // cells of the shop's items list, hidden ones included
    static constexpr int kGoldPacks = 4;  // cells of the real-money tab

    // Gold: false when short or negative; the label and the many-coins sound follow.
    bool SpendGold(int val);
    // Before the game has started the gold waits in AddGoldPending; zero or less is refused.
    bool AddGold(int val);
    bool SaveGold(int val);
    void UpdateGoldLabel();
    // Offers the real-money tab of the shop.
    void RequestBuyGold(int need);
    platform::Task AddGoldPending(int val);
    void AddGold150() { AddGold(150); }
    void AddGold1000() { AddGold(1000); }
    void AddGold5000() { AddGold(5000); }
    void AddGold20000() { AddGold(20000); }
    void AddGold100000() { AddGold(100000); }
    void AddGoldError();
    void AddBoostTime(int hours) { AddBoostTime(hours, 0, 2); }
    void SetBoostMarker(int id);
    void AddPermanentExtender();
    bool GetExtenderEndTime();
    void SetPremiumRocket();
    // The storage panel's extender marker, add button, title colour and slider width follow `extender`.
    void ShowExtenderOnStoragePanel();
    void FastCheckExtender() {}
    void FastCheckBoost() {}

    // The shop panel over the planet view: real > 0 opens the real-money tab, else the items tab scrolled to
    // item `prem`.
    void OpenShop() { OpenShop(1, 0); }
    void OpenShop(int real, int prem);
    void CloseShop();
    void ShopItems_Prepare() { ShopItems_Prepare(0); }
    void ShopItems_Prepare(int scroll_to_id);
    void ShowBoostWindow() { OpenShop(0, 4); }
    void ShowHarvesterWindow() { OpenShop(0, 1); }
    // The buy button of item cell `item`: pays with SpendGold, else offers the real-money tab.
    void BuyShopItem(int item);
    // Fills the real-money tab's cells from the store's products.
    void ShopGoldPacks_Prepare();
    // The chest of random elements bought in the shop; its window comes with the expeditions.
    void ChestWindowOpen(int random_elements);
    // Finds the shop panel's widgets and binds its buttons (after the interface is built).
    void PrepareShop();

    struct ShopItemUI {
        platform::Node* root = nullptr;
        platform::Image* icon = nullptr;
        platform::Text* icon_text = nullptr;  // "IconText": the extender's owned / not owned line
        platform::Text* title = nullptr;
        platform::Text* description = nullptr;
        platform::Text* price = nullptr;
        platform::Button* buy = nullptr;
    };
    struct GoldPackUI {
        platform::Node* root = nullptr;
        platform::Text* title = nullptr;
        platform::Text* amount = nullptr;
        platform::Text* price = nullptr;
        platform::Button* buy = nullptr;
    };
    platform::Button* ShopBackButton = nullptr;
    platform::Text* ShopGoldText = nullptr;  // the balance on the shop's title line
    platform::Button* ShopItemsTab = nullptr;
    platform::Button* ShopGoldTab = nullptr;
    platform::Node* ShopItemsPage = nullptr;
    platform::Node* ShopGoldPage = nullptr;
    ShopScroll* ShopItemsList = nullptr;  // the horizontal list of item cells
    std::array<ShopItemUI, kShopItems> shopItems{};
    std::array<GoldPackUI, kGoldPacks> goldPacks{};
    float storage_slider_width = -1.0F;  // canvas units of the storage slider without extender; -1: not read

    // ---- Visiting trader ships ----
    // The log of event notices, set when the log is initialised.
    static inline SpaceLog* spaceLog = nullptr;
    int player_avatar_id = 0;  // the player's civilization picture, which rival ships never wear
    // Where ships fly in from and the point near the planet they head for (nodes of the trader panel; their
    // screen centres are used).
    std::vector<platform::Node*> EnemyStartPoints;
    platform::Node* EnemyTargetPoint = nullptr;
    platform::Button* EnemyButton = nullptr;  // the ship itself; tapping it knocks off hit points
    platform::Image* EnemyShipImage = nullptr;
    platform::Node* EnemyShipImageRoot = nullptr;
    platform::Node* EnemyInfo_Upper = nullptr;  // shown for ships from the upper half of the screen
    platform::Node* EnemyInfo_Lower = nullptr;
    platform::Text* EnemyName = nullptr;  // of the info panel in use
    platform::Image* EnemyImage = nullptr;
    std::vector<platform::Image*> EnemyGoods;   // goods icons; as many show as the ship has hit points
    platform::Text* EnemyStrikeText = nullptr;  // whole seconds until the current leg ends
    std::vector<std::string> trader_ship_sprites{"icon/trader", "icon/ship", "icon/cruiser"};
    std::vector<std::string> civilizations_sprites = DefaultCivilizationSprites();

    // Finds the trader panel's widgets and binds the ship button.
    void PrepareTraderShip();
    // Screen points (pixels): a random start point, and the target.
    glm::vec2 RandomEnemyStartPoint() const;
    glm::vec2 EnemyTargetScreenPoint() const;
    void ShowEnemy(int id);
    void ShowCurEnemy();
    void HideCurEnemy();
    void CurEnemyBarUpdate(float timeTillStrike);
    void EnemyButtonClick();
    void EnemyAnimUpdate(Planet& planet, float timeLeft);
    std::string GetEnemyCivilizationSprite(int id) const;
    static std::vector<std::string> DefaultCivilizationSprites();

    platform::Node* Canvas() const { return canvas_; }
    platform::Node* SafeAreaPanel() const { return safe_area_panel_; }

  private:
    platform::Task ActionAfterClouds(std::function<void()> action);
    void SaveOnEvent();

    static PlanetBase* current_planet_;
    platform::Node* canvas_ = nullptr;
    platform::Node* safe_area_panel_ = nullptr;
    platform::Node* shop_panel_ = nullptr;
    platform::Node* build_view_ = nullptr;
    platform::Node* build_camera_ = nullptr;  // "BuildCamera", followed every frame
    platform::Node* background_ = nullptr;    // "Background", the star picture behind the planets
    platform::TaskHandle cloud_task_{};
};

}  // namespace starhold
