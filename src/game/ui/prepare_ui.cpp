// Preparing the main scene's interface once per scene: finding every element by its path, the first
// visibility of the windows, the name tables and the bindings of the controls.
#include <string>

#include "platform/log.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/services/localize.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

platform::Node* At(platform::Node* root, std::string_view path) {
    platform::Node* node = root != nullptr ? root->FindPath(path) : nullptr;
    if (node == nullptr) {
        platform::LogError(std::string("PrepareUI: no interface element ") + std::string(path));
    }
    return node;
}

template <class T>
T* Get(platform::Node* root, std::string_view path) {
    platform::Node* node = At(root, path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

// Binds a button to `action` (replacing what it had).
void Bind(platform::Button* button, std::function<void()> action) {
    if (button != nullptr) {
        button->OnClick.SetListener(std::move(action));
    }
}

}  // namespace

void Base::PrepareUI() {
    platform::Node* safe = safe_area_panel_;
    planets_names.clear();
    for (int k = 0; k < kMainPlanetsCount; ++k) {
        planets_names.push_back(Localize("Planet" + std::to_string(k)));
    }
    buildings_names.clear();
    building_icons.clear();
    for (int k = 0; k < 10; ++k) {
        buildings_names.push_back(Localize("building" + std::to_string(k)));
        building_icons.push_back("icon/building/" + std::to_string(k));
    }

    if (planets_bg_color.size() < static_cast<size_t>(kMainPlanetsCount)) {
        platform::LogError("Set all 5 planets BG colors!");
    }
    platform::Node* stats = At(safe, "StatsPanel");
    GoldText = Get<platform::Text>(stats, "GoldButton/GoldText");
    LevelText = Get<platform::Text>(stats, "StatsButton/LevelBadge/LevelText");
    PopulationText = Get<platform::Text>(stats, "StatsButton/PopulationText");
    LevelSlider = Get<platform::Slider>(stats, "StatsButton/LevelSlider");
    LevelSliderText = Get<platform::Text>(stats, "StatsButton/LevelSlider/Text");
    StatsNewMark = At(stats, "StatsButton/NewMark");
    for (int k = 0; k < kMainPlanetsCount; ++k) {
        const std::string line = "PlanetStats/PlanetStat" + std::to_string(k);
        planetScoreTexts[static_cast<size_t>(k)] = Get<platform::Text>(stats, line + "/Text");
        planetScoreImages[static_cast<size_t>(k)] = Get<platform::Image>(stats, line + "/Icon");
        if (platform::Text* text = planetScoreTexts[static_cast<size_t>(k)]) {
            text->text = "0";
        }
    }
    if (planetScoreTexts[0] != nullptr) {
        planet_money_stat_text_color = planetScoreTexts[0]->color;
    }

    platform::Node* planet_ui = At(safe, "PlanetUI");
    PlanetUIRoot = planet_ui;
    platform::Node* header = At(planet_ui, "PlanetHeader");
    PlanetText = Get<platform::Text>(header, "PlanetText");
    PlanetLeftButton = Get<platform::Button>(header, "PlanetLeftButton");
    PlanetRightButton = Get<platform::Button>(header, "PlanetRightButton");
    PlanetNewMark = At(header, "PlanetRightButton/PlanetNewMark");
    ScoreImage = Get<platform::Image>(header, "Score/ScoreImage");
    ScoreText = Get<platform::Text>(header, "Score/ScoreText");
    ProductionLine = At(header, "ProductionLine");
    DPSText = Get<platform::Text>(header, "ProductionLine/DPSText");
    BoostIcon = At(header, "ProductionLine/BoostIcon");
    BoostIconImage = Get<platform::Image>(header, "ProductionLine/BoostIcon");
    BoostTimerText = Get<platform::Text>(header, "ProductionLine/BoostIcon/BoostTimer");
    StorageBar = At(header, "StorageBar");
    StorageSlider = Get<platform::Slider>(header, "StorageBar/StorageSlider");
    StorageTitleText = Get<platform::Text>(header, "StorageBar/StorageSlider/Title");
    StoragePercentText = Get<platform::Text>(header, "StorageBar/StorageSlider/Percent");
    StorageFullLine = At(header, "StorageBar/StorageFull");
    ExtenderMarker = At(header, "StorageBar/ExtenderMarker");
    StorageAddButton = At(header, "StorageBar/StorageAddButton");
    PlanetLockText = Get<platform::Text>(planet_ui, "PlanetLockText");
    PlanetLockDescText = Get<platform::Text>(planet_ui, "PlanetLockDescText");
    PlanetBuyButton = At(planet_ui, "PlanetBuyButton");
    TapHint = At(planet_ui, "TapHint");
    TapHintText = Get<platform::Text>(planet_ui, "TapHint");

    BuildButtonsBar = At(planet_ui, "BuildButtons");
    BuildingNewMark = At(BuildButtonsBar, "BuildingNewMark");
    FirstBuildingHint = At(BuildButtonsBar, "FirstBuildingHint");
    FirstBuildingHintText = Get<platform::Text>(BuildButtonsBar, "FirstBuildingHint/Text");
    for (int k = 0; k < 10; ++k) {
        BuildingButtonUI& ui = buildingButtons[static_cast<size_t>(k)];
        ui.root =
            BuildButtonsBar != nullptr ? BuildButtonsBar->FindPath("Button" + std::to_string(k)) : nullptr;
        if (ui.root == nullptr) {
            platform::LogError("Buiding button id " + std::to_string(k) + " not found!");
            continue;
        }
        ui.button = ui.root->GetComponent<platform::Button>();
        ui.image = Get<platform::Image>(ui.root, "Image");
        ui.title = Get<platform::Text>(ui.root, "Title");
        ui.price = Get<platform::Text>(ui.root, "Price");
        ui.production = Get<platform::Text>(ui.root, "Production");
        ui.currency = Get<platform::Image>(ui.root, "Currency");
        Bind(ui.button, [this, k] { ButtonClick(k); });
    }

    BottomPanel = At(planet_ui, "BottomPanel");
    MapButton = Get<platform::Button>(BottomPanel, "MapButton");
    ShopButton = Get<platform::Button>(BottomPanel, "ShopButton");
    ExpeditionButton = Get<platform::Button>(BottomPanel, "ExpeditionButton");
    TerraformButton = Get<platform::Button>(BottomPanel, "TerraformButton");

    InfoWindow = At(safe, "InfoWindow");
    InfoWindowTitle = Get<platform::Text>(InfoWindow, "Panel/Title");
    InfoWindowText = Get<platform::Text>(InfoWindow, "Panel/Text");
    InfoWindowOk = Get<platform::Button>(InfoWindow, "Panel/OkButton");
    InfoWindowYes = Get<platform::Button>(InfoWindow, "Panel/YesButton");
    InfoWindowNo = Get<platform::Button>(InfoWindow, "Panel/NoButton");
    EventWindow = At(safe, "EventWindow");
    EventWindowImage = Get<platform::Image>(EventWindow, "Panel/Image");
    EventWindowTitle = Get<platform::Text>(EventWindow, "Panel/Title");
    EventWindowText = Get<platform::Text>(EventWindow, "Panel/Text");
    EventWindowButton = Get<platform::Button>(EventWindow, "Panel/Button");

    // Bindings, each replacing what the control had.
    Bind(Get<platform::Button>(stats, "StatsButton"), [this] { PlayButtonSound(); });
    Bind(EventWindowButton, [this] {
        CloseEventWindow();
        PlayButtonSound();
    });
    Bind(PlanetLeftButton, [this] {
        PreviousPlanetView();
        PlayButtonSound();
    });
    Bind(PlanetRightButton, [this] {
        NextPlanetView();
        PlayButtonSound();
    });
    Bind(PlanetBuyButton != nullptr ? PlanetBuyButton->GetComponent<platform::Button>() : nullptr, [this] {
        BuyCurPlanet();
        PlayButtonSound();
    });
    Bind(MapButton, [this] { MapButtonClick(); });

    // First visibility: windows and marks hidden; the stats, the building buttons, the storage bar and the
    // bottom bar shown.
    for (platform::Node* hidden : {InfoWindow, EventWindow, PlanetNewMark, StatsNewMark, FirstBuildingHint}) {
        if (hidden != nullptr) {
            hidden->SetActive(false);
        }
    }
    for (platform::Node* shown : {stats, BuildButtonsBar, StorageBar, BottomPanel}) {
        if (shown != nullptr) {
            shown->SetActive(true);
        }
    }
    // Expeditions and terraforming come later; their buttons stay hidden until then.
    for (platform::Button* later : {ExpeditionButton, TerraformButton}) {
        if (later != nullptr) {
            later->GetNode().SetActive(false);
        }
    }
    BindShopButtons();
    PrepareEffects();
    PrepareShop();
    PrepareTraderShip();
}

}  // namespace starhold
