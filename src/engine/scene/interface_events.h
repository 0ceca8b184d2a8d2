// Sends pointer presses to interface controls (a press and release on the same control clicks it) and
// pointer crossings to PointerEvents.
#pragma once

#include <map>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/input.h"
#include "platform/scene.h"

namespace engine {

// The control hit is found with platform::TopmostAt, so a control covered by another graphic is not reached.
// A press on a control followed by a release over the same control clicks it (Button: OnClick; InputField:
// focus; Dropdown: next option); a press on a slider sets its value from the pointer while it moves; a move
// beyond kDragThresholdPx inside a ScrollList scrolls the list and cancels the click.
// Pointer crossings: each finger down has one hovered PointerEvents target (see platform::PointerEvents). A
// move is followed along the straight path from the previous point in steps of kSwipeStepPx, so a fast swipe
// whose frames jump over a small node still enters it; a finger held still re-checks what is under it each
// frame, so a node drifting under it is entered too.
class InterfaceEvents {
  public:
    static constexpr float kDragThresholdPx = 24.0F;
    static constexpr float kSwipeStepPx = 16.0F;
    static constexpr int kMaxSwipeSteps = 64;  // bounds the hit tests of one very long jump

    explicit InterfaceEvents(platform::SceneManager& scenes) : scenes_(scenes) {}

    // Reads this frame's touches (after InputState::Advance).
    void Process(const platform::Input& input);

    void PointerDown(int finger_id, glm::vec2 screen_point);
    void PointerMove(int finger_id, glm::vec2 screen_point);
    // The control clicked, or null.
    platform::Node* PointerUp(int finger_id, glm::vec2 screen_point);
    void PointerCancel(int finger_id);
    // A whole tap at the point (what a finger does); the control clicked, or null.
    platform::Node* ClickAt(glm::vec2 screen_point);
    // A finger is down on the control and not scrolling a list (drawn pressed).
    bool IsPressed(const platform::Node& control) const;
    // A finger held still: what is under it now may have changed.
    void PointerStay(int finger_id);

    // The node that hears pointer events at the point: the topmost raycast-target graphic's node or its
    // nearest ancestor with an enabled PointerEvents; null when there is none or something else covers it.
    static platform::Node* PointerTargetAt(platform::SceneManager& scenes, glm::vec2 screen_point);

  private:
    struct Press {
        platform::Node* control = nullptr;
        std::weak_ptr<void> control_alive;
        platform::Node* list = nullptr;  // the ScrollList around the press point, if any
        std::weak_ptr<void> list_alive;
        glm::vec2 start{0.0F};
        glm::vec2 last{0.0F};
        bool dragging = false;
        platform::Node* pressed = nullptr;  // PointerEvents target at the press (hears Down and Up)
        std::weak_ptr<void> pressed_alive;
        platform::Node* hovered = nullptr;  // PointerEvents target under the finger now
        std::weak_ptr<void> hovered_alive;
    };

    void FocusField(platform::Node* field_node);
    // Moves the press's hover to `target`: Exit for the old one, Enter for the new one.
    static void HoverTo(Press& press, platform::Node* target);
    // Follows the path from press.last to `to`, hovering every target on the way.
    void FollowPath(Press& press, glm::vec2 to);
    // The finger is gone: Up for the pressed target, Exit for the hovered one.
    static void LiftPointer(Press& press);

    platform::SceneManager& scenes_;
    std::map<int, Press> presses_;
    platform::Node* focused_field_ = nullptr;
    std::weak_ptr<void> focused_field_alive_;
};

}  // namespace engine
