// The error line of an interface element the look-up of a panel did not find.
#include "game/ui/panel_lookup.h"

#include <string>

#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold::ui {

void LogMissing(std::string_view path) {
    platform::LogError("PrepareUI: no interface element " + std::string(path));
}

}  // namespace starhold::ui
