// The part of the game controller that every subsystem reads: the shared constants and static tables, the
// main planets and the planet shown, the number and duration texts, one-shot sounds, and the started flag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/map/civilization.h"
#include "game/military/defence.h"
#include "game/military/unit_upgrade.h"
#include "game/terraforming/terra_types.h"
#include "game/time/date_time.h"

namespace platform {
class Node;
class Text;
}  // namespace platform

namespace starhold {

class Base;
class Planet;
class PlanetBase;

// `Base` is made of parts, one per subsystem, each deriving from the one below: BaseShared, BaseInterface
// (ui/), BaseEconomy (economy/), Base (core/). A part reaches a part above it through Self().
class BaseShared {
  public:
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

    bool game_started = false;

    static PlanetBase* CurrentPlanet() { return current_planet_; }
    static void SetCurrentPlanetBase(PlanetBase* planet) { current_planet_ = planet; }
    static Planet* CurrentMainPlanet();  // the main planet view shown, or null (a colony or the map)
    static std::string FormatCurrency(int64_t num) { return FormatCurrency(num, false); }
    static std::string FormatCurrency(int64_t num, bool full);
    static std::string TimeSpanToString(TimeSpan span);  // "1d 3h", "2h 5m", "4m 10s", "59s"; "" if negative
    static std::string CurrencySprite(int id);           // of main planet `id`
    static void PlaySound(std::string_view clip, float volume = 1.0F);

  protected:
    BaseShared() = default;
    ~BaseShared() = default;
    Base& Self();
    const Base& Self() const;

    static PlanetBase* current_planet_;
};

}  // namespace starhold
