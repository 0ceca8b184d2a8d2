// A horizontal strip of cells the finger drags sideways: the shop's items list.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

// Put on the viewport node; `content` (a child anchored at the viewport's left edge) holds the cells and is
// moved left by the offset. A finger that moves more than kDragThreshold pixels drags the strip; the buttons
// under the content do not click while a drag is under way, so a swipe never buys anything.
class ShopScroll : public platform::ComponentOf<ShopScroll> {
  public:
    static constexpr float kDragThreshold = 24.0F;  // screen pixels

    platform::Node* content = nullptr;

    // Canvas units scrolled from the start; clamped to 0..MaxOffset().
    float Offset() const { return offset_; }
    void SetOffset(float offset);
    // Content width less viewport width, or 0 when everything fits.
    float MaxOffset() const;
    bool Dragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override;

  private:
    void StartDrag();
    void EndDrag();

    float offset_ = 0.0F;  // canvas units
    bool tracking_ = false;
    bool dragging_ = false;
    int finger_id_ = 0;
    glm::vec2 start_px_{0.0F};  // where the finger went down, screen pixels
    glm::vec2 last_px_{0.0F};
    // Buttons switched off for the drag, with their life tokens (a cell may be rebuilt meanwhile).
    std::vector<std::pair<platform::Button*, std::weak_ptr<void>>> held_buttons_;
};

}  // namespace starhold
