// The map interface's bottom panel: what the selected base is, with its manage and buy buttons.
#include <string>

#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/services/localize.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

const platform::Color kBottomBlue{0.08F, 0.16F, 0.42F, 0.88F};
const platform::Color kBottomRed{0.42F, 0.08F, 0.10F, 0.88F};
const platform::Color kBottomBlack{0.0F, 0.0F, 0.0F, 0.75F};

void SetBottomColor(const platform::Color& color) {
    if (Worldmap::MapPanel_Bottom != nullptr) {
        if (auto* image = Worldmap::MapPanel_Bottom->GetComponent<platform::Image>()) {
            image->color = color;
        }
    }
}

template <class T>
T* Get(platform::Node* root, std::string_view path) {
    platform::Node* node = root != nullptr ? root->FindPath(path) : nullptr;
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

}  // namespace

void BuildWorldmapUI(platform::Node& safe_area) {
    using platform::TextAlignment;
    platform::Node& map_ui = ui::Fill(safe_area, "WorldmapUI");
    platform::Node& bottom =
        ui::Box(map_ui, "Bottom", {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -12.0F}, {1056.0F, 300.0F});
    ui::Picture(bottom, "ui/panel", kBottomBlack);
    platform::Node& to_planets =
        ui::Box(bottom, "ToPlanetsButton", {0.0F, 0.0F}, {0.0F, 1.0F}, {0.0F, -12.0F}, {120.0F, 110.0F});
    ui::MakeButton(to_planets, ui::kButton, "ui/circle");
    ui::Picture(ui::Box(to_planets, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}),
                "icon/currency/0");
    platform::Node& selected = ui::Fill(bottom, "SelectedRoot", 16.0F);
    ui::Label(ui::Box(selected, "Title", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 0.0F}, {980.0F, 80.0F}), "", 54);
    platform::Node& manage =
        ui::Box(selected, "ManageButton", {0.0F, 1.0F}, {0.0F, 1.0F}, {0.0F, 0.0F}, {560.0F, 170.0F});
    ui::MakeButton(manage, ui::kButton);
    ui::Picture(ui::Box(manage, "PlanetImage", {0.0F, 0.5F}, {0.0F, 0.5F}, {20.0F, 0.0F}, {110.0F, 110.0F}),
                "icon/currency/0");
    ui::Label(ui::Box(manage, "PlanetName", {0.0F, 0.5F}, {0.0F, 0.5F}, {150.0F, 0.0F}, {390.0F, 100.0F}), "",
              46, TextAlignment::MiddleLeft);
    platform::Node& buy =
        ui::Box(selected, "PlanetBuyButton2", {1.0F, 1.0F}, {1.0F, 1.0F}, {0.0F, 0.0F}, {420.0F, 170.0F});
    ui::MakeButton(buy, ui::kButtonGreen);
    ui::Label(ui::Box(buy, "Caption", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 12.0F}, {400.0F, 56.0F}), "", 38);
    ui::Picture(ui::Box(buy, "Icon", {0.5F, 1.0F}, {1.0F, 1.0F}, {-60.0F, -16.0F}, {64.0F, 64.0F}),
                "icon/currency/0");
    ui::Label(ui::Box(buy, "Text", {0.5F, 1.0F}, {0.0F, 1.0F}, {-52.0F, -16.0F}, {240.0F, 70.0F}), "", 50,
              TextAlignment::MiddleLeft, ui::kGold);
    map_ui.SetActive(false);
}

void Worldmap::PrepareUI() {
    platform::Node* safe = Base::script != nullptr ? Base::script->SafeAreaPanel() : nullptr;
    WorldmapUI = safe != nullptr ? safe->FindPath("WorldmapUI") : nullptr;
    if (WorldmapUI == nullptr) {
        return;
    }
    MapPanel_Bottom = WorldmapUI->FindPath("Bottom");
    MapPanel_SelectedRoot = WorldmapUI->FindPath("Bottom/SelectedRoot");
    MapPanel_Title = Get<platform::Text>(MapPanel_SelectedRoot, "Title");
    MapPanel_ManageButton = Get<platform::Button>(MapPanel_SelectedRoot, "ManageButton");
    MapPanel_PlanetImage = Get<platform::Image>(MapPanel_SelectedRoot, "ManageButton/PlanetImage");
    MapPanel_PlanetName = Get<platform::Text>(MapPanel_SelectedRoot, "ManageButton/PlanetName");
    MapPanel_ToPlanetsButton = Get<platform::Button>(MapPanel_Bottom, "ToPlanetsButton");
    if (Base::script != nullptr) {
        Base::script->PlanetBuyButton2 = MapPanel_SelectedRoot->FindPath("PlanetBuyButton2");
    }
    if (MapPanel_ManageButton != nullptr) {
        MapPanel_ManageButton->OnClick.SetListener([] { Worldmap::ManageButtonCilck(); });
    }
    if (MapPanel_ToPlanetsButton != nullptr) {
        MapPanel_ToPlanetsButton->OnClick.SetListener([] { Worldmap::ToPlanetsButtonClick(); });
    }
    if (MapPanel_SelectedRoot != nullptr) {
        MapPanel_SelectedRoot->SetActive(false);
    }
    WorldmapUI->SetActive(false);
}

void Worldmap::ScrollToCurrent() {
    const PlanetBase* current = Base::CurrentPlanet();
    if (current == nullptr || cam == nullptr) {
        return;
    }
    for (PlanetBase* base : objects) {
        if (base != nullptr && base->id == current->id) {
            scrollTarget = base;
            const glm::vec3 target = base->GetNode().GetTransform().local_position;
            glm::vec3& position = cam->GetTransform().local_position;
            position.x = target.x;
            position.z = target.z;
            return;
        }
    }
}

void Worldmap::ToPlanetsButtonClick() {
    if (Base::script == nullptr) {
        return;
    }
    Base::script->PlayButtonSound();
    const PlanetBase* current = Base::CurrentPlanet();
    PlanetBase* target =
        current != nullptr && current->MainIsPlayers() ? current->mainPlanet : GetBaseByID(0);
    Base::script->SetCurrentPlanet(target);
    Base::script->ShowMapPanel(target);
    if (Instance != nullptr) {
        Instance->ScrollToCurrent();
    }
}

void Worldmap::ManageButtonCilck() {
    if (Base::script == nullptr) {
        return;
    }
    Base::script->PlayButtonSound();
    Base::script->StartActionAfterClouds([] {
        Base::script->SetCurrentPlanet();
        Base::script->ShowFullPlanet();
    });
}

void Base::HideMapPanel() {
    if (PlanetBuyButton2 != nullptr) {
        PlanetBuyButton2->SetActive(false);
    }
    if (Worldmap::MapPanel_SelectedRoot != nullptr) {
        Worldmap::MapPanel_SelectedRoot->SetActive(false);
    }
    SetBottomColor(kBottomBlack);
}

void Base::ShowMapPanel(PlanetBase* base) {
    if (base == nullptr) {
        HideMapPanel();
        return;
    }
    if (Worldmap::MapPanel_SelectedRoot != nullptr) {
        Worldmap::MapPanel_SelectedRoot->SetActive(true);
    }
    if (Worldmap::MapPanel_Title != nullptr) {
        Worldmap::MapPanel_Title->text = base->GetTitle();
        Worldmap::MapPanel_Title->color = SpaceObject::GetTitleColor(base->owner());
    }
    const Planet* main = base->mainPlanet != nullptr ? base->mainPlanet->realPlanet : nullptr;
    if (Worldmap::MapPanel_PlanetImage != nullptr) {
        Worldmap::MapPanel_PlanetImage->sprite = main != nullptr ? main->currency_sprite : std::string();
    }
    if (Worldmap::MapPanel_PlanetName != nullptr) {
        Worldmap::MapPanel_PlanetName->text = base->PlayerTitle();
    }
    if (base->IsMainPlanet()) {
        SetupPlanetBuyButton(PlanetBuyButton2, base->id);
        if (!base->IsPlayerOwned() && PlanetBuyButton2 != nullptr) {
            if (auto* button = PlanetBuyButton2->GetComponent<platform::Button>()) {
                const int id = base->id;
                button->OnClick.SetListener([this, id] {
                    PlayButtonSound();
                    BuyPlanetId(id);
                });
            }
            if (auto* caption = Get<platform::Text>(PlanetBuyButton2, "Caption")) {
                caption->text = Localize("buy_planet");
            }
        }
    } else if (PlanetBuyButton2 != nullptr) {
        PlanetBuyButton2->SetActive(false);
    }
    const bool players = base->IsPlayerOwned();
    SetBottomColor(players ? kBottomBlue : kBottomRed);
    if (Worldmap::MapPanel_ManageButton != nullptr) {
        Worldmap::MapPanel_ManageButton->GetNode().SetActive(players);
    }
}

}  // namespace starhold
