// Pointer presses on interface controls: clicks, slider drags and list scrolling; pointer crossings.
#include "engine/scene/interface_events.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/ui_tree.h"
#include "platform/widgets.h"

namespace engine {

using platform::Node;

namespace {

// A finger id no device uses, for whole taps made in code.
constexpr int kTapFinger = -1000;

// An empty token, as a press without a control, list or target holds, counts as expired, so
// callers can test the token without testing the node pointer first.
bool Alive(const std::weak_ptr<void>& token) {
    return !token.expired();
}

// A list that is not interactable is passed over and the walk goes on, so a press inside a
// disabled inner list scrolls an interactable list around it.
platform::ScrollList* ListAround(Node* node) {
    for (Node* at = node; at != nullptr; at = at->Parent()) {
        if (auto* list = at->GetComponent<platform::ScrollList>(); list != nullptr && list->interactable) {
            return list;
        }
    }
    return nullptr;
}

// Looks the component up anew on each call instead of keeping a pointer to it. Enabled() is not
// checked, so a target disabled after it was entered or pressed still gets its Exit and Up.
platform::PointerEvents* LivePointerEvents(Node* node, const std::weak_ptr<void>& alive) {
    return node != nullptr && Alive(alive) ? node->GetComponent<platform::PointerEvents>() : nullptr;
}

}  // namespace

Node* InterfaceEvents::PointerTargetAt(platform::SceneManager& scenes, glm::vec2 screen_point) {
    for (Node* at = platform::RaycastTopmost(scenes, screen_point); at != nullptr; at = at->Parent()) {
        if (const auto* events = at->GetComponent<platform::PointerEvents>();
            events != nullptr && events->Enabled()) {
            return at;
        }
    }
    return nullptr;
}

void InterfaceEvents::HoverTo(Press& press, Node* target) {
    // An equal address is not enough: a node that died may have had its memory reused by a new
    // one, which must get its own Enter.
    const bool same = press.hovered == target && (target == nullptr || Alive(press.hovered_alive));
    if (same) {
        return;
    }
    // The old target's events have to be fetched before the press's hover fields are overwritten
    // below.
    platform::PointerEvents* old_events = LivePointerEvents(press.hovered, press.hovered_alive);
    press.hovered = target;
    press.hovered_alive = target != nullptr ? target->LifeToken() : std::weak_ptr<void>();
    // The press already names the new target when Exit runs, and Exit comes before Enter, so
    // handlers never see one finger inside two targets.
    if (old_events != nullptr) {
        old_events->OnPointerExit.Invoke();
    }
    // The token is tested again here because the Exit handler may have destroyed the new target.
    if (platform::PointerEvents* events = LivePointerEvents(target, press.hovered_alive)) {
        events->OnPointerEnter.Invoke();
    }
}

// Leaves press.last alone, since PointerMove still needs the old point to work out how far to
// scroll.
void InterfaceEvents::FollowPath(Press& press, glm::vec2 to) {
    const float length = glm::distance(press.last, to);
    // A 40 px move gives ceil(40 / 16) = 3 steps, at one third, two thirds and the end. At least
    // one step is made, so a move of no length still checks its point; beyond 64 * 16 = 1024 px
    // the steps grow longer than kSwipeStepPx.
    const int steps = std::clamp(static_cast<int>(std::ceil(length / kSwipeStepPx)), 1, kMaxSwipeSteps);
    for (int step = 1; step <= steps; ++step) {
        const float along = static_cast<float>(step) / static_cast<float>(steps);
        HoverTo(press, PointerTargetAt(scenes_, press.last + (to - press.last) * along));
    }
}

void InterfaceEvents::Process(const platform::Input& input) {
    for (int i = 0; i < input.TouchCount(); ++i) {
        const platform::Touch touch = input.GetTouch(i);
        switch (touch.phase) {
            case platform::TouchPhase::Began:
                PointerDown(touch.finger_id, touch.position);
                break;
            case platform::TouchPhase::Moved:
                PointerMove(touch.finger_id, touch.position);
                break;
            case platform::TouchPhase::Stationary:
                PointerStay(touch.finger_id);
                break;
            case platform::TouchPhase::Ended:
                // The last stretch is handled as a move before the lift, so it can still enter
                // targets, set a slider or pass the drag threshold and so prevent the click.
                PointerMove(touch.finger_id, touch.position);
                PointerUp(touch.finger_id, touch.position);
                break;
            case platform::TouchPhase::Canceled:
                PointerCancel(touch.finger_id);
                break;
        }
    }
}

void InterfaceEvents::PointerDown(int finger_id, glm::vec2 screen_point) {
    Press press;
    // Two lookups with different purposes: TopmostAt gives the control that may be clicked, while
    // the raycast further down gives the node from which an enclosing list is sought.
    press.control = platform::TopmostAt(scenes_, screen_point);
    if (press.control != nullptr) {
        press.control_alive = press.control->LifeToken();
    }
    if (platform::ScrollList* list = ListAround(platform::RaycastTopmost(scenes_, screen_point))) {
        // The list's node is kept rather than the component, because the node's life token can
        // tell later whether it still exists.
        press.list = &list->GetNode();
        press.list_alive = press.list->LifeToken();
    }
    press.start = screen_point;
    press.last = screen_point;
    // A press anywhere but on the field being edited ends its editing.
    if (focused_field_ != nullptr && press.control != focused_field_) {
        FocusField(nullptr);
    }
    // A slider takes its value at the press itself, before any move.
    if (press.control != nullptr) {
        if (auto* slider = press.control->GetComponent<platform::Slider>()) {
            slider->SetValueFromScreenPoint(screen_point);
        }
    }
    // A finger id pressed again without a lift first lifts the old press.
    PointerCancel(finger_id);
    // Looked up only now because handlers run by the cancel above may have changed what lies under
    // the point.
    press.pressed = PointerTargetAt(scenes_, screen_point);
    if (press.pressed != nullptr) {
        press.pressed_alive = press.pressed->LifeToken();
    }
    // Enter is sent before Down, so a target hears that the finger is over it before it hears the
    // press.
    HoverTo(press, press.pressed);
    if (platform::PointerEvents* events = LivePointerEvents(press.pressed, press.pressed_alive)) {
        events->OnPointerDown.Invoke();
    }
    // Stored after the handlers have run, so IsPressed does not yet count this press while they
    // run.
    presses_[finger_id] = press;
}

void InterfaceEvents::PointerMove(int finger_id, glm::vec2 screen_point) {
    // Moves of a finger without a recorded press are ignored.
    const auto found = presses_.find(finger_id);
    if (found == presses_.end()) {
        return;
    }
    Press& press = found->second;
    FollowPath(press, screen_point);
    platform::Slider* slider = nullptr;
    if (Alive(press.control_alive)) {
        slider = press.control->GetComponent<platform::Slider>();
    }
    // A slider takes the move for itself, so dragging a slider inside a list does not scroll the
    // list.
    if (slider != nullptr) {
        slider->SetValueFromScreenPoint(screen_point);
    } else if (Alive(press.list_alive)) {
        // Measured from the start of the press, not from the last point, so slow moves add up.
        // Once set, dragging stays set even if the finger returns to where it began.
        if (!press.dragging && glm::distance(screen_point, press.start) > kDragThresholdPx) {
            press.dragging = true;
        }
        if (press.dragging) {
            auto* list = press.list->GetComponent<platform::ScrollList>();
            const platform::Canvas* canvas = EnclosingCanvas(*press.list);
            const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0F;
            // The finger moving up pulls the content up: the offset grows.
            if (list != nullptr) {
                // Screen pixels become canvas units: from y 500 to y 470 at scale 2 scrolls by 15.
                // Movement made below the threshold is not caught up, because press.last has
                // followed the finger.
                list->ScrollBy((press.last.y - screen_point.y) / scale);
            }
        }
    }
    press.last = screen_point;
}

Node* InterfaceEvents::PointerUp(int finger_id, glm::vec2 screen_point) {
    const auto found = presses_.find(finger_id);
    if (found == presses_.end()) {
        return nullptr;
    }
    // Copied and erased before any handler runs, so the lift works on its own copy and not on a
    // map entry that a handler might remove.
    Press press = found->second;
    presses_.erase(found);
    // Up and Exit come before the click, so their handlers may destroy the control; its token is
    // therefore checked after them.
    LiftPointer(press);
    if (press.dragging || !Alive(press.control_alive)) {
        return nullptr;
    }
    // Released elsewhere (or the control got covered meanwhile): no click.
    if (platform::TopmostAt(scenes_, screen_point) != press.control) {
        return nullptr;
    }
    Node* control = press.control;
    if (auto* button = control->GetComponent<platform::Button>()) {
        return button->Click() ? control : nullptr;
    }
    if (control->GetComponent<platform::InputField>() != nullptr) {
        FocusField(control);
        return control;
    }
    if (auto* dropdown = control->GetComponent<platform::Dropdown>()) {
        dropdown->SelectNext();
        return control;
    }
    // The press and the moves have already set the value; the slider is only reported as clicked.
    if (control->GetComponent<platform::Slider>() != nullptr) {
        return control;
    }
    return nullptr;
}

// Up and Exit are still sent to the targets, but nothing is clicked. An unknown finger is ignored,
// which lets PointerDown call this for every press.
void InterfaceEvents::PointerCancel(int finger_id) {
    const auto found = presses_.find(finger_id);
    if (found == presses_.end()) {
        return;
    }
    Press press = found->second;
    presses_.erase(found);
    LiftPointer(press);
}

void InterfaceEvents::PointerStay(int finger_id) {
    const auto found = presses_.find(finger_id);
    if (found != presses_.end()) {
        HoverTo(found->second, PointerTargetAt(scenes_, found->second.last));
    }
}

// Up goes to the target of the press even if the finger has since moved onto another one.
void InterfaceEvents::LiftPointer(Press& press) {
    if (platform::PointerEvents* events = LivePointerEvents(press.pressed, press.pressed_alive)) {
        events->OnPointerUp.Invoke();
    }
    HoverTo(press, nullptr);
}

// Runs the same path as a real finger, handlers included. Its own finger id keeps presses of real
// fingers in the map untouched.
Node* InterfaceEvents::ClickAt(glm::vec2 screen_point) {
    PointerDown(kTapFinger, screen_point);
    return PointerUp(kTapFinger, screen_point);
}

void InterfaceEvents::FocusField(Node* field_node) {
    // The old field is unfocused only if it still exists and is not the one being focused;
    // focusing the same field again just calls Focus once more.
    if (focused_field_ != nullptr && focused_field_ != field_node && Alive(focused_field_alive_)) {
        if (auto* field = focused_field_->GetComponent<platform::InputField>()) {
            field->Unfocus();
        }
    }
    focused_field_ = field_node;
    focused_field_alive_.reset();
    if (field_node != nullptr) {
        focused_field_alive_ = field_node->LifeToken();
        if (auto* field = field_node->GetComponent<platform::InputField>()) {
            field->Focus();
        }
    }
}

// The finger need not still be over the control: sliding off it without scrolling a list keeps it
// pressed until the lift.
bool InterfaceEvents::IsPressed(const platform::Node& control) const {
    for (const auto& [finger, press] : presses_) {
        if (press.control == &control && !press.dragging && Alive(press.control_alive)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
