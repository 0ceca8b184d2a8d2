// Sends pointer presses to interface controls: a press and release on the same control clicks it.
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
class InterfaceEvents {
  public:
    static constexpr float kDragThresholdPx = 24.0F;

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

  private:
    struct Press {
        platform::Node* control = nullptr;
        std::weak_ptr<void> control_alive;
        platform::Node* list = nullptr;  // the ScrollList around the press point, if any
        std::weak_ptr<void> list_alive;
        glm::vec2 start{0.0F};
        glm::vec2 last{0.0F};
        bool dragging = false;
    };

    void FocusField(platform::Node* field_node);

    platform::SceneManager& scenes_;
    std::map<int, Press> presses_;
    platform::Node* focused_field_ = nullptr;
    std::weak_ptr<void> focused_field_alive_;
};

}  // namespace engine
