// Touch and key input of the current frame: touches with phases, the device back key; a mouse acts as finger
// 0.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

enum class TouchPhase {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it was lifted this frame
    Canceled,    // the system took the touch away this frame
};

struct Touch {
    int finger_id = 0;               // stable while the finger is down; the mouse is finger 0
    glm::vec2 position{0.0F};        // screen pixels, origin top-left, y down
    glm::vec2 delta_position{0.0F};  // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

// What the game reads each frame (reachable as platform::Current().input). A touch that begins and ends
// within one frame is still reported as Began in one frame and Ended in the next.
class Input {
  public:
    virtual ~Input() = default;
    virtual int TouchCount() const = 0;
    // Touches in the order their fingers went down; an index out of range gives a default Touch.
    virtual Touch GetTouch(int index) const = 0;
    // The device back key (Escape on a desktop) was pressed this frame.
    virtual bool BackPressed() const = 0;
    // Mouse-wheel turns this frame, in notches (positive: away from the player, read as zooming in); a
    // desktop's stand-in for a pinch. Always 0 on a phone.
    virtual float ScrollDelta() const { return 0.0F; }
};

}  // namespace platform
