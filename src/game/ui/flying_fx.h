// Pooled flying effects: numbers that rise from a tap and fade, icons that fly into the stats panel.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

// A number rising a short way from where it was popped, then fading out: it stays beside what earned it and
// never reaches the counters above. Positions are screen pixels.
class FlyingNumber : public platform::ComponentOf<FlyingNumber> {
  public:
    static constexpr float kRiseUnits = 60.0F;  // canvas units a number of scale 1 or less rises

    float life = 0.0F;            // s since Animate
    float up_speed = 0.0F;        // pixels a number of scale 1 or less rises over its life
    float lifetime = 0.8F;        // s
    float dir = 1.0F;             // +1 rises, -1 sinks
    glm::vec2 target_pos{0.0F};   // screen pixels
    platform::Color color{1.0F};  // the text's own colour, kept at preparation
    platform::RectTransform* rect = nullptr;
    platform::Text* ui_text = nullptr;
    bool animate = false;

    // Keeps the text colour and size, sets the life values and hides the number.
    void Prepare();
    void Animate() { Begin(1.0F); }
    void AnimateBack() { Begin(-1.0F); }
    // Uniform size relative to the prepared one (the interface draws rect sizes, not node scales).
    void SetScale(float scale);

    void Update() override;

  private:
    void Begin(float direction);

    glm::vec2 start_pos_{0.0F};  // screen pixels
    float scale_ = 1.0F;
    glm::vec2 base_size_{0.0F};  // canvas units
    int base_font_size_ = 0;     // canvas units
};

// An icon flying in a straight line to a target, then vanishing with a coin sound.
class FlyingImage : public platform::ComponentOf<FlyingImage> {
  public:
    static constexpr float kArrivalDistancePx = 1.0F;

    bool launched = false;
    glm::vec2 target_pos{0.0F};  // screen pixels
    platform::Image* image = nullptr;
    platform::RectTransform* rect = nullptr;
    float speed = 1000.0F;  // pixels per second
    bool play_end_sound = true;

    // Finds its picture and rect and hides the icon.
    void Prepare();
    // Shows `sprite` at `from` moved by a random offset in [-rnd, rnd] on each axis, flying to `to` at `spd`.
    void Launch(const std::string& sprite, glm::vec2 from, glm::vec2 to, float spd, float rnd,
                bool play_sound);
    void SetTarget(glm::vec2 to) { target_pos = to; }

    void Update() override;
};

}  // namespace starhold
