// The controller's flying numbers and icons: the pools under "Effects" and the operations that pop them.
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/ui/base_interface.h"
#include "game/ui/effects_panel.h"
#include "game/ui/flying_fx.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/screen_place.h"
#include "game/ui/stats_panel.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr float kScoreIconSpeed = 1500.0F;  // pixels per second
// Applied on each axis in both directions, and in raw pixels, unlike the caption spread below,
// which is multiplied by the canvas scale.
constexpr float kScoreIconSpread = 100.0F;  // pixels
constexpr int kCaptionSpread = 100;         // canvas units beside and below the planet caption

// The main planet whose currency is in play: the current planet's own view, else its system's main planet.
const Planet* CurrencyPlanet() {
    const PlanetBase* current = BaseShared::CurrentPlanet();
    if (current == nullptr) {
        return nullptr;
    }
    // On a colony view realPlanet is null and the main planet's own is used. That can be null too,
    // so callers must handle a null result.
    if (current->realPlanet != nullptr) {
        return current->realPlanet;
    }
    return current->mainPlanet != nullptr ? current->mainPlanet->realPlanet : nullptr;
}

glm::vec2 ScreenMiddle() {
    return platform::Screen().size_px * 0.5F;
}

// An amount with its sign: "+12", "-50".
std::string SignedAmount(int64_t s) {
    // Only the plus is added here; the minus of a negative amount comes from FormatCurrency.
    return s > 0 ? "+" + BaseShared::FormatCurrency(s) : BaseShared::FormatCurrency(s);
}

}  // namespace

// Must run before anything is popped, since Prepare stores the colour and base sizes that
// PopScoreText and SetScale rely on. If the look-up fails, both pools have been emptied, and the
// pop and launch methods then return without doing anything.
void BaseInterface::PrepareEffects() {
    cur_text_id = 0;
    cur_image_id = 0;
    EffectsPanel& effects = Effects();
    if (!effects.Lookup(canvas_)) {
        platform::LogError("Effects layer not found");
        return;
    }
    for (FlyingNumber* number : effects.flying_score_texts) {
        number->Prepare();
    }
    for (FlyingImage* icon : effects.flying_score_images) {
        icon->Prepare();
    }
}

// Never above the caption: a number rising from there stays clear of the stats panel's counters.
void BaseInterface::PopScoreText(int64_t s) {
    const platform::Text* caption = Header().PlanetText;
    glm::vec2 pos = caption != nullptr ? ui::ScreenPosition(caption->GetNode()) : ScreenMiddle();
    platform::Random& random = *platform::Current().random;
    const float scale = caption != nullptr ? ui::CanvasScaleOf(caption->GetNode()) : 1.0F;
    // The vertical offset is never negative, and screen y grows downwards, so the number starts
    // level with the caption or below it. At a canvas scale of 0.5 the spread shrinks to 50
    // pixels.
    pos += glm::vec2(static_cast<float>(random.RangeInt(-kCaptionSpread, kCaptionSpread)),
                     static_cast<float>(random.RangeInt(0, kCaptionSpread))) *
           scale;
    PopScoreText(s, pos, 1.0F, true);
}

// Nothing earned shows nothing: no "0" and no icon.
void BaseInterface::PopScoreText(int64_t s, glm::vec2 pos, float scale, bool flyIcon) {
    const std::vector<FlyingNumber*>& pool = Effects().flying_score_texts;
    if (pool.empty() || s == 0) {
        return;
    }
    // Peeks at the slot PopText is about to use without advancing the index; PopText does that.
    FlyingNumber* number = pool[cur_text_id % pool.size()];
    // Uses the colour kept at preparation, because the text itself may still be red from an
    // earlier loss.
    PopText(SignedAmount(s), pos, scale, s < 0 ? ui::kRed : number->color);
    if (flyIcon) {
        LaunchFlyingFx(pos, GetCurFlyingFxTarget(), kScoreIconSpeed, kScoreIconSpread);
    }
}

void BaseInterface::PopText(const std::string& txt, glm::vec2 pos, float scale, platform::Color col) {
    const std::vector<FlyingNumber*>& pool = Effects().flying_score_texts;
    if (pool.empty()) {
        return;
    }
    // Wrapping before the access keeps the index valid even if the pool has become smaller. The
    // pool is used in a ring, so with 20 numbers the 21st pop takes the first one again, even if
    // it is still in flight.
    cur_text_id %= pool.size();
    FlyingNumber* number = pool[cur_text_id];
    cur_text_id = (cur_text_id + 1) % pool.size();
    // Position and scale come before Animate, which takes its start point and rise from them.
    ui::PlaceAtScreenPoint(number->GetNode(), pos);
    number->SetScale(scale);
    if (number->ui_text != nullptr) {
        number->ui_text->color = col;
        number->ui_text->text = txt;
    }
    number->Animate();
}

void BaseInterface::LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd) {
    const Planet* planet = CurrencyPlanet();
    std::string sprite = CurrencySprite(0);
    if (planet != nullptr) {
        // A planet's own sprite wins; an empty name falls back to the currency icon for its id.
        // With no planet at all, icon 0 is used.
        sprite = planet->currency_sprite.empty() ? CurrencySprite(planet->id) : planet->currency_sprite;
    }
    LaunchFlyingFx(from, to, spd, rnd, sprite);
}

// Takes icons in turn like PopText, with a separate index, so numbers and icons don't use up each
// other's slots.
void BaseInterface::LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd,
                                   const std::string& sprite) {
    const std::vector<FlyingImage*>& pool = Effects().flying_score_images;
    if (pool.empty()) {
        return;
    }
    cur_image_id %= pool.size();
    FlyingImage* icon = pool[cur_image_id];
    cur_image_id = (cur_image_id + 1) % pool.size();
    icon->Launch(sprite, from, to, spd, rnd, true);
}

glm::vec2 BaseInterface::GetCurFlyingFxTarget() const {
    const auto& counters = Stats().planetScoreImages;
    const Planet* planet = CurrencyPlanet();
    size_t index = 0;
    // An id outside 0 to kMainPlanetsCount - 1 keeps index 0 instead of reaching past the
    // counters.
    if (planet != nullptr && planet->id >= 0 && planet->id < kMainPlanetsCount) {
        index = static_cast<size_t>(planet->id);
    }
    const platform::Image* counter = counters[index];
    if (counter == nullptr) {
        counter = counters[0];
    }
    // With no counter to aim at, icons fly to the middle of the screen's top edge, where y is 0.
    return counter != nullptr ? ui::ScreenPosition(counter->GetNode()) : glm::vec2(ScreenMiddle().x, 0.0F);
}

}  // namespace starhold
