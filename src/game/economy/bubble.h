// A floating bubble over the planet view: it carries part of a store and pops when a finger moves onto it.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/scene.h"
#include "platform/tasks.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace starhold {

class BubbleSpawner;
class SmoothRandomMove;

enum class BubbleType {
    Resource = 0,  // a main planet's storage, moved into its balance
    Evil = 1,      // a colony's rebels, killed when popped
    Protein = 2,   // protein collected on a world, turned into its main planet's balance
};

// Markers of bubble objects by kind.
class EvilBubble : public platform::ComponentOf<EvilBubble> {};
class moneyBubble : public platform::ComponentOf<moneyBubble> {};

class Bubble : public platform::ComponentOf<Bubble> {
  public:
    static constexpr float kPopSeconds = 0.1F;   // game time of the pop animation
    static constexpr float kPopGrowth = 1.2F;    // the scale the animation heads for, times the touch scale
    static constexpr float kPoppedScale = 0.1F;  // scale left on a popped bubble
    static constexpr float kDriftDelay = 2.0F;   // s between drift points
    static constexpr float kDriftDistance = 100.0F;  // canvas units, at most (the cell may allow less)
    static constexpr float kDriftSmoothing = 3.0F;   // s

    platform::Text* text = nullptr;    // the content line, or none
    platform::Image* image = nullptr;  // the picture inside the bubble (currency icon or rebel cloud)
    BubbleSpawner* spawner = nullptr;
    int64_t longRes = 0;  // amount carried (resource and protein bubbles)
    int intRes = 0;       // rebel percentage carried (rebel bubbles)
    bool is_scaling = false;
    SmoothRandomMove* movement = nullptr;
    platform::Button* button = nullptr;
    platform::RectTransform* rt = nullptr;

    // Binds its parts, makes a finger moving onto it pop it, and switches it off.
    void Init(BubbleSpawner& owner);
    // Shows the bubble with scale `new_size` at a free spot of its area, drifting there.
    void Spawn(float new_size);
    // Takes a new spot in its area (the area changed size), carrying on as it was.
    void Relocate();
    // Gives its cell up, so that a bubble placed next may take it.
    void LeaveCell() { cell_ = -1; }
    // The cell of its area it floats in (-1: none).
    int Cell() const { return cell_; }
    // Starts (or restarts) the pop animation; PopFunction follows after kPopSeconds.
    void Pop();
    // Hands over what the bubble carries and switches it off.
    void PopFunction();
    void RefreshText();

    // The scale sizes the bubble's rect (and its text): the interface draws rect sizes, not node scales.
    float Scale() const { return scale_; }
    void SetScale(float scale);
    bool IsActive() const;
    glm::vec2 ScreenPoint() const;
    glm::vec2 BaseSize() const { return base_size_; }  // canvas units at scale 1

    void Update() override;
    // Switched off while its animation runs: it pops at once.
    void OnDisable() override;

  private:
    platform::Task PopAnimation(float touch_scale);
    void Place();

    float scale_ = 1.0F;
    glm::vec2 base_size_{0.0F};  // canvas units at scale 1
    int base_font_size_ = 0;     // canvas units at scale 1
    int cell_ = -1;
    platform::TaskHandle pop_task_{};
};

}  // namespace starhold
