// Buying a building on the main planet shown: the refusals, the payment, the new model, the level, and the
// kinds the purchase opens on the earlier planets; the first-building award.
#include <string>

#include "platform/clock.h"
#include "platform/services.h"
#include "platform/tasks.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/services/localize.h"
#include "game/services/my_play_services.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Carries out a purchase from the tap to the save request. ButtonClick checks everything before it
// changes anything, then takes the payment, raises the count, and refreshes the values that depend
// on them. A purchase can also open the same kind on planets with a lower id, and the first one on
// planet 0 starts a delayed award. That award shares first_build_id and showing_first_build_award
// with ButtonClick, which keep it to one building and one run at a time.
constexpr double kPurchaseSaveDelaySeconds = 1.0;
constexpr double kFirstAwardDelaySeconds = 1.0;

// The main planet shown, when it is one.
Planet* ShownMainPlanet() {
    PlanetBase* shown = Base::CurrentPlanet();
    return shown != nullptr && shown->IsMainPlanet() ? shown->realPlanet : nullptr;
}

// A negative id turns into a huge index in the cast, fails the bounds test and gets the fallback
// name. BuildingIcon works the same way.
std::string BuildingName(int building_id) {
    const auto index = static_cast<size_t>(building_id);
    return index < Base::buildings_names.size() ? Base::buildings_names[index]
                                                : Localize("building" + std::to_string(building_id));
}

std::string BuildingIcon(int building_id) {
    const auto index = static_cast<size_t>(building_id);
    return index < Base::building_icons.size() ? Base::building_icons[index]
                                               : "icon/building/" + std::to_string(building_id);
}

}  // namespace

// Each way out ends by refreshing the buttons, so they match the balance and limits whether or not
// the purchase went through.
void BaseEconomy::ButtonClick(int building_id) {
    Planet* planet = ShownMainPlanet();
    if (planet == nullptr || !planet->planetBase->IsPlayerOwned() || building_id < 0 ||
        building_id >= Planet::kBuildingKinds ||
        static_cast<size_t>(building_id) >= planet->buildings_price.size()) {
        platform::LogWarning("ButtonClick: no building " + std::to_string(building_id) + " to buy here");
        UpdateBuildingsButtons();
        return;
    }
    if (building_id > planet->max_building_id()) {
        ShowInfoWindow(Localize("Unknown technology") + " " + BuildingName(building_id),
                       Localize("build on another"), [] {});
        UpdateBuildingsButtons();
        return;
    }
    const int64_t price = planet->buildings_price[static_cast<size_t>(building_id)];
    std::vector<int>* counts = planet->BuildingCounts();
    // A lack of funds is refused without a message. The count entry is checked here too, so that
    // payment is never taken for a building that could not be recorded.
    if (planet->PermanentScore() < price || counts == nullptr ||
        static_cast<size_t>(building_id) >= counts->size()) {
        UpdateBuildingsButtons();
        return;
    }

    // Read before the count goes up; afterwards the first building could no longer be told from an
    // existing one.
    const bool first_of_kind = (*counts)[static_cast<size_t>(building_id)] == 0;
    PlaySound("grab1");
    planet->AddPermanentScore(-price, false);
    ++(*counts)[static_cast<size_t>(building_id)];
    const GameSaveData::AllData* data = Player::GameData();
    // firstBld is written only after the award's delay, so the flag covers the gap: a second
    // purchase in that time neither starts another award nor replaces first_build_id.
    if (planet->id == 0 && data != nullptr && data->firstBld <= 0 && !showing_first_build_award) {
        first_build_id = building_id;
        platform::Current().tasks->Start(ShowFirstBuildingAward(), &Self().GetNode());
    }
    UnlockBuildingToOthers(building_id);
    planet->AddBuilding(building_id);
    planet->planetBase->UpdateLocalPopulation();
    UpdateLevel();
    planet->SetPlanetSize();
    last_obj_add_time = static_cast<float>(platform::GameTime());
    planet->UpdateDPS();
    PlanetCamDist();
    // Runs after the count has changed and before the buttons are redrawn at the end, so they show
    // the new prices.
    planet->UpdatePrices();
    if (first_of_kind && building_id == ExpeditionsBuildingNeedID) {
        ShowInfoWindow(planet->planetBase->GetTitle() + ": " + Localize("Expeditions available"),
                       Localize("Can now launch expeditions"), [] {});
    }
    CheckBuildingAchievement(building_id);
    if (MyPlayServices::Instance != nullptr) {
        MyPlayServices::Instance->PrepareDelayedSave(kPurchaseSaveDelaySeconds);
    }
    UpdateBuildingsButtons();
}

// Raises the limit on planets with a lower id and never lowers one. Buying kind 4 on planet 2
// lifts planets 0 and 1 to 4 if they stood below it. However many planets change, one message is
// shown, and buying the kind again changes nothing and shows none.
void BaseEconomy::UnlockBuildingToOthers(int building_id) {
    const Planet* shown = ShownMainPlanet();
    if (shown == nullptr) {
        return;
    }
    bool changed = false;
    for (Planet* planet : mainPlanets) {
        if (planet != nullptr && planet->id < shown->id && planet->max_building_id() < building_id) {
            planet->set_max_building_id(building_id);
            changed = true;
        }
    }
    if (changed) {
        ShowScienceConnectionMessage(building_id);
    }
}

void BaseEconomy::ShowScienceConnectionMessage(int buildingID) {
    ShowEventWindow(BuildingIcon(buildingID), Localize("Science Connections!"),
                    Localize("has just created first X") + " '" + BuildingName(buildingID) + "'.\n'" +
                        Localize("building_now_available_to_all"));
}

platform::Task BaseEconomy::ShowFirstBuildingAward() {
    showing_first_build_award = true;
    co_await platform::WaitSeconds(kFirstAwardDelaySeconds);
    // The profile is fetched anew after the wait rather than carried across it, and the window
    // appears even if there is none.
    if (GameSaveData::AllData* data = Player::GameData()) {
        data->firstBld = 1;
    }
    ShowEventWindow(BuildingIcon(first_build_id), Localize("congradulations"),
                    Localize("this_is_your_first_bld") + BuildingName(first_build_id) + "!\n" +
                        Localize("Each Building generate"));
    showing_first_build_award = false;
}

}  // namespace starhold
