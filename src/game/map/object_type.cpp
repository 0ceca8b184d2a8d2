// Names of the map object kinds (for logs).
#include "game/map/object_type.h"

#include "game/core/safeguards.h"

namespace starhold {

// Turns a map object kind into a fixed string literal, so the returned view stays valid for the
// whole run; a value that matches no enumerator, such as a cast 7, gives "Unknown".
std::string_view ObjectTypeName(ObjectType type) {
    switch (type) {
        case ObjectType::None:
            return "None";
        case ObjectType::Planet:
            return "Planet";
        case ObjectType::Nebula:
            return "Nebula";
        case ObjectType::Ship:
            return "Ship";
        case ObjectType::Cruiser:
            return "Cruiser";
        case ObjectType::Rocket:
            return "Rocket";
        case ObjectType::Asteroid:
            return "Asteroid";
    }
    return "Unknown";
}

}  // namespace starhold
