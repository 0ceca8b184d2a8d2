// Kinds of objects on the galaxy map.
#pragma once

#include <string_view>

namespace starhold {

enum class ObjectType { None = 0, Planet = 1, Nebula = 2, Ship = 3, Cruiser = 4, Rocket = 5, Asteroid = 6 };

// "None", "Planet", "Nebula", "Ship", "Cruiser", "Rocket", "Asteroid".
std::string_view ObjectTypeName(ObjectType type);

}  // namespace starhold
