// The controller's static tables: civilizations, the barracks ladder, defences and element kinds.
#include <string>

#include "game/core/base.h"

#include "game/core/safeguards.h"

namespace starhold {

std::vector<Civilization> BaseShared::civilizations;
std::vector<std::string> BaseShared::civilizations_names;
UnitUpgradeTable BaseShared::unit_upgrades = MakeUnitUpgrades();
DefenceTable BaseShared::defences = MakeDefences();
float BaseShared::defencesMaxUnitsBonus = DefencesMaxUnitsBonus(BaseShared::defences);
std::vector<TerraElement> BaseShared::terraElements;
std::vector<std::string> BaseShared::planets_names;

void Base::PrepareCivilizationsNames() {
    civilizations_names.assign(Civilization::kCount, std::string());
    const auto& names = CivilizationNames();
    for (size_t i = 0; i < names.size(); ++i) {
        civilizations_names[i] = std::string(names[i]);
    }
}

void Base::PrepareCivilizations() {
    PrepareCivilizationsNames();
    civilizations.clear();
    civilizations.reserve(Civilization::kCount);
    for (int i = 0; i < Civilization::kCount; ++i) {
        civilizations.emplace_back(i, civilizations_names[static_cast<size_t>(i)]);
    }
}

void Base::PrepareUpgrades() {
    unit_upgrades = MakeUnitUpgrades();
}

void Base::PrepareDefences() {
    defences = MakeDefences();
    defencesMaxUnitsBonus = DefencesMaxUnitsBonus(defences);
}

// The element kinds, their pictures and names; their stock and effects come with terraforming. Ground pays
// for the first ground layer, water for the second, flora for trees, colour patterns for building tints.
void Base::PrepareTerraElements() {
    struct Kind {
        const char* sprite;
        const char* title;
    };
    static constexpr Kind kKinds[kTerraElementKinds] = {{"icon/element/0", "ground_element"},
                                                        {"icon/element/1", "water_element"},
                                                        {"icon/element/2", "flora_element"},
                                                        {"icon/element/3", "color_pattern"}};
    terraElements.clear();
    for (int i = 0; i < kTerraElementKinds; ++i) {
        TerraElement element;
        element.id = i;
        element.sprite = kKinds[i].sprite;
        element.title = kKinds[i].title;
        terraElements.push_back(element);
    }
}

std::string BaseShared::CurrencySprite(int id) {
    return "icon/currency/" + std::to_string(id);
}

}  // namespace starhold
