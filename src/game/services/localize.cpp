// Lookup through the platform's localisation service.
#include "game/services/localize.h"

#include "platform/localization.h"
#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold {

std::string Localize(std::string_view key) {
    return platform::Current().localization->Get(key);
}

}  // namespace starhold
