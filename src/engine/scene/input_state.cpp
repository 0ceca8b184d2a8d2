// The host's touch, mouse and back-key events turned into one frame's touches.
#include "engine/scene/input_state.h"

#include <algorithm>

namespace engine {

using platform::Touch;
using platform::TouchPhase;

namespace {

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void InputState::TouchDown(int finger_id, glm::vec2 position_px) {
    queue_.push_back({Kind::Down, finger_id, position_px});
    if (finger_id == kMouseFinger) {
        mouse_held_ = true;
    }
}

void InputState::TouchMove(int finger_id, glm::vec2 position_px) {
    queue_.push_back({Kind::Move, finger_id, position_px});
}

void InputState::TouchUp(int finger_id, glm::vec2 position_px) {
    queue_.push_back({Kind::Up, finger_id, position_px});
    if (finger_id == kMouseFinger) {
        mouse_held_ = false;
    }
}

void InputState::TouchCancel(int finger_id) {
    queue_.push_back({Kind::Cancel, finger_id, glm::vec2(0.0F)});
}

void InputState::MouseMove(glm::vec2 position_px) {
    // A mouse moving with no button held is no touch.
    if (mouse_held_) {
        TouchMove(kMouseFinger, position_px);
    }
}

Touch* InputState::FindTouch(int finger_id) {
    const auto it = std::find_if(touches_.begin(), touches_.end(),
                                 [finger_id](const Touch& touch) { return touch.finger_id == finger_id; });
    return it != touches_.end() ? &*it : nullptr;
}

bool InputState::Apply(const Event& event) {
    Touch* touch = FindTouch(event.finger_id);
    switch (event.kind) {
        case Kind::Down:
            if (touch == nullptr) {
                touches_.push_back({event.finger_id, event.position, glm::vec2(0.0F), TouchPhase::Began});
                return true;
            }
            if (IsOver(touch->phase)) {
                return false;  // lifted this frame; the new touch begins next frame
            }
            break;  // a second down of a finger already down is a move
        case Kind::Move:
            break;
        case Kind::Up:
        case Kind::Cancel:
            if (touch == nullptr || IsOver(touch->phase)) {
                return true;  // nothing to lift
            }
            if (touch->phase == TouchPhase::Began) {
                return false;  // began this frame: it ends next frame, so both phases are seen
            }
            touch->delta_position += event.position - touch->position;
            touch->position = event.kind == Kind::Cancel ? touch->position : event.position;
            touch->phase = event.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
    }
    // Moves.
    if (touch == nullptr || IsOver(touch->phase)) {
        return true;  // a stray move without a finger down
    }
    if (event.position != touch->position) {
        touch->delta_position += event.position - touch->position;
        touch->position = event.position;
        if (touch->phase == TouchPhase::Stationary) {
            touch->phase = TouchPhase::Moved;
        }
    }
    return true;
}

void InputState::Advance() {
    std::erase_if(touches_, [](const Touch& touch) { return IsOver(touch.phase); });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.delta_position = glm::vec2(0.0F);
    }
    std::vector<Event> waiting;
    std::vector<int> blocked;  // fingers with an event waiting: their later events wait too, in order
    for (const Event& event : queue_) {
        const bool is_blocked = std::find(blocked.begin(), blocked.end(), event.finger_id) != blocked.end();
        if (is_blocked || !Apply(event)) {
            if (!is_blocked) {
                blocked.push_back(event.finger_id);
            }
            waiting.push_back(event);
        }
    }
    queue_ = std::move(waiting);
    back_pressed_ = back_queued_;
    back_queued_ = false;
    scroll_delta_ = scroll_queued_;
    scroll_queued_ = 0.0F;
}

Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= static_cast<int>(touches_.size())) {
        return {};
    }
    return touches_[static_cast<size_t>(index)];
}

}  // namespace engine
