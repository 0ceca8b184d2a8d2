// Flying numbers and icons: their preparation and their motion every frame.
#include "game/ui/flying_fx.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/ui/screen_place.h"

#include "game/core/safeguards.h"

namespace starhold {

// Run this before SetScale: the sizes read here are the base it multiplies. Running it again on a
// scaled number would take the scaled sizes as the new base.
void FlyingNumber::Prepare() {
    rect = GetComponent<platform::RectTransform>();
    ui_text = GetComponent<platform::Text>();
    if (ui_text == nullptr) {
        ui_text = GetNode().GetComponentInChildren<platform::Text>(true);
    }
    if (ui_text != nullptr) {
        color = ui_text->color;
        base_font_size_ = ui_text->font_size;
    }
    if (rect != nullptr) {
        base_size_ = rect->size_delta;
    }
    lifetime = 0.8F;
    up_speed = kRiseUnits * ui::CanvasScaleOf(GetNode());
    animate = false;
    GetNode().SetActive(false);
}

// Works from the prepared sizes, not the current ones, so scales don't pile up when a pooled
// number is reused. A font size of 60 at scale 1.5 becomes 90, and very small scales stop at size
// 1.
void FlyingNumber::SetScale(float scale) {
    scale_ = scale;
    GetNode().GetTransform().local_scale = glm::vec3(scale);
    if (rect != nullptr) {
        rect->size_delta = base_size_ * scale;
    }
    if (ui_text != nullptr && base_font_size_ > 0) {
        ui_text->font_size =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(base_font_size_) * scale)));
    }
}

// Reads the node's current position and scale_, so the number must be placed and scaled first.
void FlyingNumber::Begin(float direction) {
    dir = direction;
    life = 0.0F;
    // Screen y grows downwards: rising is a smaller y. A big number rises no further than a small one, so
    // a trader ship's reward stays clear of the header above it.
    up_speed = kRiseUnits * ui::CanvasScaleOf(GetNode());  // the window may have changed size
    start_pos_ = ui::ScreenPosition(GetNode());
    // At a canvas scale of 0.5 the full rise is 30 pixels: scale 2 still rises 30, while scale 0.5
    // rises 15.
    target_pos = start_pos_ + glm::vec2(0.0F, -up_speed * std::min(scale_, 1.0F) * dir);
    // The previous flight ended with the text fully transparent.
    if (ui_text != nullptr) {
        ui_text->color.a = 1.0F;
    }
    animate = true;
    GetNode().SetActive(true);
}

void FlyingNumber::Update() {
    if (!animate) {
        return;
    }
    life += static_cast<float>(platform::FrameDeltaTime());
    // A lifetime of zero or less counts as finished, which avoids the division.
    const float t = lifetime > 0.0F ? std::clamp(life / lifetime, 0.0F, 1.0F) : 1.0F;
    // Quick at first, settling at the target; fully shown for the first half, then fading out.
    const float eased = 1.0F - (1.0F - t) * (1.0F - t);
    // Halfway through its life the number has covered 1 - 0.5 * 0.5 = 75% of the way.
    ui::PlaceAtScreenPoint(GetNode(), start_pos_ + (target_pos - start_pos_) * eased);
    if (ui_text != nullptr) {
        // Both branches give 1 at t = 0.5, so the fade starts without a jump; at t = 0.75 the
        // opacity is 0.5.
        ui_text->color.a = t < 0.5F ? 1.0F : 2.0F * (1.0F - t);
    }
    if (life >= lifetime) {
        animate = false;
        GetNode().SetActive(false);
    }
}

void FlyingImage::Prepare() {
    rect = GetComponent<platform::RectTransform>();
    image = GetComponent<platform::Image>();
    GetNode().GetTransform().local_scale = glm::vec3(1.0F);
    launched = false;
    GetNode().SetActive(false);
}

void FlyingImage::Launch(const std::string& sprite, glm::vec2 from, glm::vec2 to, float spd, float rnd,
                         bool play_sound) {
    if (image != nullptr) {
        image->sprite = sprite;
    }
    glm::vec2 offset{0.0F};
    if (rnd > 0.0F) {
        platform::Random& random = *platform::Current().random;
        offset = {random.RangeFloat(-rnd, rnd), random.RangeFloat(-rnd, rnd)};
    }
    ui::PlaceAtScreenPoint(GetNode(), from + offset);
    target_pos = to;
    speed = spd;
    play_end_sound = play_sound;
    launched = true;
    GetNode().SetActive(true);
}

void FlyingImage::Update() {
    if (!launched) {
        return;
    }
    // Start and direction are taken afresh each frame, so SetTarget can redirect an icon in
    // flight.
    const glm::vec2 now = ui::ScreenPosition(GetNode());
    const glm::vec2 to_target = target_pos - now;
    const float distance = glm::length(to_target);
    if (distance < kArrivalDistancePx) {
        if (play_end_sound && Base::script != nullptr) {
            Base::script->PlayCoinSound();
        }
        launched = false;
        GetNode().SetActive(false);
        return;
    }
    const float step = static_cast<float>(platform::FrameDeltaTime()) * speed;
    // A step that would reach or pass the target lands exactly on it, so the icon can't overshoot
    // and swing back. At 1500 pixels per second a 1/60 s frame covers 25 pixels: from 20 away it
    // is put on the target, and the next Update plays the sound and hides it.
    ui::PlaceAtScreenPoint(GetNode(), step >= distance ? target_pos : now + to_target * (step / distance));
}

}  // namespace starhold
