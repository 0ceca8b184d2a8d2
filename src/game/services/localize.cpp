// Lookup through the platform's localisation component, or the key when there is none.
#include "game/services/localize.h"

#include "platform/localization.h"
#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold {

std::string Localize(std::string_view key) {
    platform::Localization* localization = platform::Current().localization;
    if (localization == nullptr) {
        return std::string(key);
    }
    return localization->Get(key);
}

}  // namespace starhold
