// A small realistic profile for the save tests: each saved field differs from its default somewhere.
#pragma once

#include <memory>

#include "game/save/game_save_data.h"

namespace starhold::testing {

// The moment the fixture's times are taken around.
DateTime FixtureNow();

// Two main planets (one with a running expedition, upgrade and summoning), a renamed colony, a nebula, a
// boost and a permanent extender, one ship in flight, one asteroid, 30 civilizations, three achievements.
std::unique_ptr<GameSaveData::AllData> SmallProfile();

// The name the fixture's colony was given, as the player typed it (UTF-8).
inline constexpr const char* kRenamedColony = "Nouvelle T\xC3\xA9rre";

}  // namespace starhold::testing
