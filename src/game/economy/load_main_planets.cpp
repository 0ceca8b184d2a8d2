// Binding the five main planet views to their map objects at start, and their re-initialisation.
#include <string>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"

#include "game/core/safeguards.h"

namespace starhold {

// Each view gets its map object, currency, economy table and storage times; the bubbles are bound after.
void BaseEconomy::LoadMainPlanets() {
    platform::LogInfo("LoadMainPlanets start...");
    for (int i = 0; i < kMainPlanetsCount; ++i) {
        platform::Node* node =
            build_view_ != nullptr ? build_view_->Find("Planet0" + std::to_string(i)) : nullptr;
        Planet* planet = node != nullptr ? node->GetComponent<Planet>() : nullptr;
        // The node or map object can be missing for one planet without stopping the others: its
        // slot in mainPlanets is left untouched, so users of that array must check for null.
        if (planet == nullptr || static_cast<size_t>(i) >= Worldmap::objects.size()) {
            platform::LogError("LoadMainPlanets: no planet view or map object for main planet " +
                               std::to_string(i));
            continue;
        }
        mainPlanets[static_cast<size_t>(i)] = planet;
        planet->id = i;
        // Main planet i is map object i, so the map list has to begin with the main planets in id
        // order. The colony search below compares against this pointer and needs it set first.
        planet->planetBase = Worldmap::objects[static_cast<size_t>(i)];
        if (static_cast<size_t>(i) < planets_names.size()) {
            planet->planetName = planets_names[static_cast<size_t>(i)];
        }
        // The map object takes the name as it stands here, before PreparePlanet and InitMain run.
        planet->planetBase->title = planet->planetName;
        planet->currency_sprite = CurrencySprite(i);
        planet->currency_source = CurrencySprite(i);
        planet->PreparePlanet(i);
        // Planet 0 may start without a barracks level. For the others this is only reported and
        // loading goes on, with units_upgrade() falling back to the low scene value.
        if (i > 0 && planet->units_minUpgrade < 1) {
            platform::LogError("Some main planets seems like dont have 'units_minUpgrade' set in inspector.");
        }
        planet->InitMain(i);
        // Emptied first, so loading a second time does not list each colony twice. The list holds
        // every colony of the system, owned or not; ColoniesOwned counts the player's.
        planet->colonies.clear();
        for (PlanetBase* base : Worldmap::objects) {
            if (!base->IsMainPlanet() && base->mainPlanet == planet->planetBase) {
                planet->colonies.push_back(base);
            }
        }
    }
    platform::LogInfo("LoadMainPlanets end.");
}

// Works on the views LoadMainPlanets has bound, so it does nothing for slots not filled yet.
void BaseEconomy::ReinitMainPlanets() {
    for (Planet* planet : mainPlanets) {
        if (planet != nullptr) {
            planet->REINIT();
        }
    }
}

}  // namespace starhold
