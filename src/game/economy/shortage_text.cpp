// The text of a purchase refused for want of a planet's resource.
#include "game/economy/shortage_text.h"

#include "game/core/base.h"
#include "game/services/localize.h"
#include "game/ui/text_format.h"

#include "game/core/safeguards.h"

namespace starhold {

std::string ShortageText(int64_t missing, int currency_planet_id) {
    return FillIn(Localize("need_more_resources"),
                  {Base::FormatCurrency(missing), Localize("currency" + std::to_string(currency_planet_id))});
}

}  // namespace starhold
