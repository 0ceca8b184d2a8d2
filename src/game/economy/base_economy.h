// The game controller's main-planet economy (its part above BaseInterface): buildings, production and level,
// bubbles, gold, boosts, the storage extender and the shop, planet navigation, and the trader ships.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/time/date_time.h"
#include "game/ui/base_interface.h"
#include "platform/tasks.h"
#include "platform/widgets.h"

namespace starhold {

class BaseEconomy : public BaseInterface {
  public:
    // ---- Buildings, production and level (building_*.cpp, level.cpp, load_main_planets.cpp) ----
    int boost = 1;  // production multiplier in force
    int saved_boost_id = 1;
    int level = 1;
    int population_step = 10;
    int population_coeff = 4;
    int ExpeditionsBuildingNeedID = 4;
    float TAPbonusTotal = 0.0F;         // tap bonus factor (scene value)
    float last_obj_add_time = -100.0F;  // game time of the last building purchase, s
    int first_build_id = 0;
    bool showing_first_build_award = false;

    void LoadMainPlanets();
    void ReinitMainPlanets();  // REINIT of each, after the map objects are reloaded
    void ButtonClick(int building_id);
    void UpdateBuildingsButtons();
    void UpdateDPSBar(float dps);
    void UpdateLevel();
    int GetLevel() const;
    void SaveLevel();
    int64_t PopulationNeed(int lv) const;
    void UnlockBuildingToOthers(int building_id);
    void ShowScienceConnectionMessage(int buildingID);
    void CheckBuildingAchievement(int building_id);
    platform::Task ShowFirstBuildingAward();

    // ---- Planet navigation and unlocking (planet_navigation.cpp; the map panel in map/map_panel.cpp) ----
    float planetCamDist = 23.0F;
    float buildCameraZoomPlanet = 10.0F;
    float buildCameraZoomColony = 16.0F;
    float buildCameraZoomTarget = 10.0F;
    std::vector<platform::Color> planets_bg_color = {{0.85F, 0.90F, 1.00F, 1.0F},  // behind each main planet
                                                     {1.00F, 0.82F, 0.78F, 1.0F},
                                                     {0.80F, 1.00F, 0.85F, 1.0F},
                                                     {0.95F, 0.80F, 1.00F, 1.0F},
                                                     {0.80F, 0.95F, 1.00F, 1.0F}};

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
    void ShowMapPanel(PlanetBase* base);  // the map's bottom panel for a selected base
    void HideMapPanel();

    // ---- Bubbles and taps (bubble_controller.cpp, planet_tap.cpp) ----
    std::vector<std::string> cloud_sprites;  // rebel cloud pictures 0..3
    platform::Node* UnitsButton = nullptr;   // protein icons fly from it into the bubbles (null: none fly)

    void PrepareBubbleSpawners();  // binds the bubble areas to their planets
    std::string BubbleSpriteByRebels(float rebels) const { return BubbleSpriteByRebels(rebels, false); }
    std::string BubbleSpriteByRebels(float rebels, bool cloudOnly) const;
    std::string BubbleSpriteByUnits(float unitsPercent) const;
    void CheckFirstTapHint();

    // ---- Gold, boosts and the storage extender (gold.cpp, gold_boost.cpp) ----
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

    // ---- The shop and random elements (shop.cpp, element_chest.cpp) ----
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
    // Adds `count` random terraforming elements to the stock, asks for a save and shows what was found.
    void GiveRandomTerraElements(int count);
    void PrepareShop();
    void BindShopButtons();  // the gold, shop, boost-add and storage-add buttons

    // ---- Visiting trader ships (trader_ship_controller.cpp) ----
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

  protected:
    BaseEconomy() = default;
    ~BaseEconomy() = default;

    platform::Node* build_view_ = nullptr;  // "BuildView", the planet views' world
};

}  // namespace starhold
