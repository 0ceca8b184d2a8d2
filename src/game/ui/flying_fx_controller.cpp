// The controller's flying numbers and icons: the pools under "Effects" and the operations that pop them.
#include <string>

#include "platform/audio.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/ui/flying_fx.h"
#include "game/ui/screen_place.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr float kScoreIconSpeed = 1500.0F;  // pixels per second
constexpr float kScoreIconSpread = 100.0F;  // pixels
constexpr int kCaptionSpread = 100;         // pixels around the planet caption a number pops at

// The main planet whose currency is in play: the current planet's own view, else its system's main planet.
const Planet* CurrencyPlanet() {
    const PlanetBase* current = Base::CurrentPlanet();
    if (current == nullptr) {
        return nullptr;
    }
    if (current->realPlanet != nullptr) {
        return current->realPlanet;
    }
    return current->mainPlanet != nullptr ? current->mainPlanet->realPlanet : nullptr;
}

glm::vec2 ScreenMiddle() {
    return platform::Screen().size_px * 0.5F;
}

}  // namespace

void Base::PrepareEffects() {
    flying_score_texts.clear();
    flying_score_images.clear();
    cur_text_id = 0;
    cur_image_id = 0;
    platform::Node* effects = canvas_ != nullptr ? canvas_->Find("Effects") : nullptr;
    if (effects == nullptr) {
        effects = platform::Current().scenes->FindByName("Effects");
    }
    if (effects == nullptr) {
        platform::LogError("Effects layer not found");
        return;
    }
    if (platform::Node* texts = effects->Find("texts")) {
        flying_score_texts = texts->GetComponentsInChildren<FlyingNumber>(true);
    }
    if (platform::Node* images = effects->Find("images")) {
        flying_score_images = images->GetComponentsInChildren<FlyingImage>(true);
    }
    for (FlyingNumber* number : flying_score_texts) {
        number->Prepare();
    }
    for (FlyingImage* icon : flying_score_images) {
        icon->Prepare();
    }
}

void Base::PopScoreText(int64_t s) {
    glm::vec2 pos = PlanetText != nullptr ? ui::ScreenPosition(PlanetText->GetNode()) : ScreenMiddle();
    platform::Random& random = *platform::Current().random;
    pos += glm::vec2(static_cast<float>(random.RangeInt(-kCaptionSpread, kCaptionSpread)),
                     static_cast<float>(random.RangeInt(-kCaptionSpread, kCaptionSpread)));
    PopScoreText(s, pos, 1.0F, true);
}

void Base::PopScoreText(int64_t s, glm::vec2 pos, float scale, bool flyIcon) {
    if (flying_score_texts.empty()) {
        return;
    }
    FlyingNumber* number = flying_score_texts[cur_text_id % flying_score_texts.size()];
    PopText(FormatCurrency(s), pos, scale, s < 0 ? ui::kRed : number->color);
    if (flyIcon) {
        LaunchFlyingFx(pos, GetCurFlyingFxTarget(), kScoreIconSpeed, kScoreIconSpread);
    }
}

void Base::PopText(const std::string& txt, glm::vec2 pos, float scale, platform::Color col) {
    if (flying_score_texts.empty()) {
        return;
    }
    cur_text_id %= flying_score_texts.size();
    FlyingNumber* number = flying_score_texts[cur_text_id];
    cur_text_id = (cur_text_id + 1) % flying_score_texts.size();
    ui::PlaceAtScreenPoint(number->GetNode(), pos);
    number->SetScale(scale);
    if (number->ui_text != nullptr) {
        number->ui_text->color = col;
        number->ui_text->text = txt;
    }
    number->Animate();
}

void Base::LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd) {
    const Planet* planet = CurrencyPlanet();
    std::string sprite = CurrencySprite(0);
    if (planet != nullptr) {
        sprite = planet->currency_sprite.empty() ? CurrencySprite(planet->id) : planet->currency_sprite;
    }
    LaunchFlyingFx(from, to, spd, rnd, sprite);
}

void Base::LaunchFlyingFx(glm::vec2 from, glm::vec2 to, float spd, float rnd, const std::string& sprite) {
    if (flying_score_images.empty()) {
        return;
    }
    cur_image_id %= flying_score_images.size();
    FlyingImage* icon = flying_score_images[cur_image_id];
    cur_image_id = (cur_image_id + 1) % flying_score_images.size();
    icon->Launch(sprite, from, to, spd, rnd, true);
}

glm::vec2 Base::GetCurFlyingFxTarget() const {
    const Planet* planet = CurrencyPlanet();
    size_t index = 0;
    if (planet != nullptr && planet->id >= 0 && planet->id < kMainPlanetsCount) {
        index = static_cast<size_t>(planet->id);
    }
    const platform::Image* counter = planetScoreImages[index];
    if (counter == nullptr) {
        counter = planetScoreImages[0];
    }
    return counter != nullptr ? ui::ScreenPosition(counter->GetNode()) : glm::vec2(ScreenMiddle().x, 0.0F);
}

void Base::PlayCoinSound() {
    platform::Current().audio->PlayOneShot("coin1", 0.1F);
}

}  // namespace starhold
