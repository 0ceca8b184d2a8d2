// The input the host feeds (touch, mouse and back-key events) turned into one frame's touches for the game.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/input.h"

namespace engine {

// Hosts feed events at any time; Advance(), once at the start of each frame's input step, builds the frame's
// touches. Each finger changes phase at most once per frame (a tap within one frame is Began, then Ended in
// the next frame); the events that would change it again wait for the following frames.
class InputState final : public platform::Input {
  public:
    static constexpr int kMouseFinger = 0;

    void TouchDown(int finger_id, glm::vec2 position_px);
    void TouchMove(int finger_id, glm::vec2 position_px);
    void TouchUp(int finger_id, glm::vec2 position_px);
    void TouchCancel(int finger_id);
    // The left mouse button acts as finger 0.
    void MouseDown(glm::vec2 position_px) { TouchDown(kMouseFinger, position_px); }
    // Counts only while the button is held.
    void MouseMove(glm::vec2 position_px);
    void MouseUp(glm::vec2 position_px) { TouchUp(kMouseFinger, position_px); }
    void PressBack() { back_queued_ = true; }
    // Wheel notches; the turns fed before a frame add up into that frame's ScrollDelta.
    void Scroll(float notches) { scroll_queued_ += notches; }

    void Advance();

    int TouchCount() const override { return static_cast<int>(touches_.size()); }
    platform::Touch GetTouch(int index) const override;
    bool BackPressed() const override { return back_pressed_; }
    float ScrollDelta() const override { return scroll_delta_; }
    // Events fed but not yet turned into touches.
    bool HasQueuedEvents() const { return !queue_.empty() || back_queued_; }

  private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Event {
        Kind kind;
        int finger_id;
        glm::vec2 position;
    };

    // False when the event must wait for the next frame.
    bool Apply(const Event& event);
    platform::Touch* FindTouch(int finger_id);

    std::vector<Event> queue_;
    std::vector<platform::Touch> touches_;
    bool back_queued_ = false;
    bool back_pressed_ = false;
    float scroll_queued_ = 0.0F;  // notches fed since the last Advance
    float scroll_delta_ = 0.0F;   // notches of the current frame
    bool mouse_held_ = false;
};

}  // namespace engine
