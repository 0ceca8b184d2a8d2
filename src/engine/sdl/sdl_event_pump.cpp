// Translation of SDL's events into engine input, interface text editing and application events.
#include "engine/sdl/sdl_event_pump.h"

#include <string>

#include "platform/widgets.h"

namespace engine {

namespace {

// The first InputField being edited under `node`, searching active nodes only.
platform::InputField* FindFocused(platform::Node& node) {
    // An inactive node ends the search of its whole subtree, so a field left focused on a hidden
    // panel gets no keys.
    if (!node.ActiveInHierarchy()) {
        return nullptr;
    }
    if (auto* field = node.GetComponent<platform::InputField>();
        field != nullptr && field->Enabled() && field->IsFocused()) {
        return field;
    }
    // Depth first: a node's own field wins over those below it, and an earlier child's subtree
    // over a later one's.
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (platform::InputField* found = FindFocused(node.Child(i))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

SdlEventPump::SdlEventPump(Engine& engine, SdlWindow& window) : engine_(engine), window_(window) {
    // SDL starts text input with the video subsystem on desktops; it runs here only while a field is edited.
    SDL_StopTextInput();
    // The window exists before the pump, so its state is read here instead of being pieced
    // together from events that may already have passed.
    const Uint32 flags = SDL_GetWindowFlags(window_.Handle());
    activity_.shown = (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
    activity_.minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
    window_.UpdateScreenMetrics();
}

// Text input is SDL's global state, so it is stopped only if this pump left it running.
SdlEventPump::~SdlEventPump() {
    if (text_input_on_) {
        SDL_StopTextInput();
    }
}

void SdlEventPump::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    // Done once after the queue is empty, and on each poll even without events, because focus can
    // also change outside the pump, for example when a field is removed.
    SyncTextInput();
}

void SdlEventPump::WaitAndPoll(std::chrono::milliseconds timeout) {
    // With a null event SDL only waits and leaves what arrived in the queue, so Poll sees it. A
    // timeout of zero or less skips the wait.
    if (timeout.count() > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout.count()));
    }
    Poll();
}

// Two passes over the type: the first only stamps the input time, the second acts. The stamp is
// set even for events the second pass drops, such as mouse copies of touches, and it holds the
// display pace for kInputGrace (250 ms).
void SdlEventPump::Handle(const SDL_Event& event) {
    InputState& input = engine_.Input();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            activity_.input_at = FramePacer::Clock::now();
            break;
        default:
            break;
    }
    switch (event.type) {
        case SDL_QUIT:
            Queue(platform::AppEvent::Quit);
            break;
        // Both events may arrive for one trip to the background; the flag in Pause lets only the
        // first one through.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Pause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Resume();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == window_.Id()) {
                HandleWindowEvent(event.window);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Copies of touches come with SDL_TOUCH_MOUSEID; the touch events themselves count.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 position = MouseToPixels(event.button.x, event.button.y);
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    input.MouseDown(position);
                } else {
                    input.MouseUp(position);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.MouseMove(MouseToPixels(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports the opposite sign, so it is negated to keep one
                // direction for the game: flipped -1.5 becomes 1.5. preciseY keeps the fractions
                // that smooth wheels and touchpads send.
                const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                      : event.wheel.preciseY;
                input.Scroll(notches);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            // Text that arrives with no field focused is dropped.
            if (platform::InputField* field = FocusedField()) {
                field->Insert(std::string_view(event.text.text));
            }
            break;
        default:
            break;
    }
}

void SdlEventPump::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // The metrics are updated before the exposure is counted, so whoever redraws because
            // of the count already finds the new size.
            window_.UpdateScreenMetrics();
            ++activity_.exposures;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            ++activity_.exposures;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            activity_.shown = true;
            ++activity_.exposures;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            activity_.shown = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            activity_.minimised = true;
            Pause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            ++activity_.exposures;
            // Restored and maximised can also come to a window that was not minimised; that counts
            // as an exposure but must not send Resume.
            if (activity_.minimised) {
                activity_.minimised = false;
                Resume();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!activity_.focused) {
                activity_.focused = true;
                Queue(platform::AppEvent::FocusGained);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The lifts of fingers and buttons held now may go to another window: the touches are cancelled
            // rather than left down for ever.
            CancelTouches();
            // Only the change from focused to unfocused is stamped and queued. A repeated loss
            // must not move focus_lost_at, or the 500 ms grace before the idle pace would start
            // again.
            if (activity_.focused) {
                activity_.focused = false;
                activity_.focus_lost_at = FramePacer::Clock::now();
                Queue(platform::AppEvent::FocusLost);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Queue(platform::AppEvent::Quit);
            break;
        default:
            break;
    }
}

void SdlEventPump::HandleKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    // Tested before the field gets the key, so this press of Alt+Enter toggles fullscreen and
    // returns without reaching the Enter case that ends editing. Key repeat is excluded, or
    // holding F11 would flip the window back and forth.
    if (event.repeat == 0 && (key == SDLK_F11 || (enter && alt))) {
        window_.ToggleFullscreen();
        return;
    }
    // Editing keys accept repeats, so holding Backspace keeps deleting. Each handled key returns,
    // which keeps the Escape that ends editing from also pressing back.
    if (platform::InputField* field = FocusedField()) {
        switch (key) {
            case SDLK_BACKSPACE:
                field->Backspace();
                return;
            case SDLK_LEFT:
                field->SetCaret(field->Caret() > 0 ? field->Caret() - 1 : 0);
                return;
            case SDLK_RIGHT:
                field->SetCaret(field->Caret() + 1);
                return;
            case SDLK_HOME:
                field->SetCaret(0);
                return;
            case SDLK_END:
                field->SetCaret(field->Length());
                return;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_ESCAPE:
                field->Unfocus();
                // Synchronised at once, not left to the end of Poll, because Handle is public and
                // may be called without it.
                SyncTextInput();
                return;
            default:
                break;
        }
    }
    if (event.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
        engine_.Input().PressBack();
    }
}

void SdlEventPump::HandleFinger(const SDL_TouchFingerEvent& event) {
    // Touches SDL makes from the mouse (when asked to) would double the mouse finger.
    if (event.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    // Only a finger going down may get a new id; moves and lifts must find the one it already has.
    const int finger = FingerFor(event.fingerId, event.type == SDL_FINGERDOWN);
    if (finger < 0) {
        return;  // a move or lift of a finger that went down before the pump existed
    }
    // SDL gives touch positions as fractions of the window, so they are scaled by the drawable:
    // 0.5 across a 1080 pixel wide drawable is 540. Mouse positions come in window points and go
    // through MouseToPixels instead.
    const glm::vec2 drawable(window_.DrawableSize());
    const glm::vec2 position{event.x * drawable.x, event.y * drawable.y};
    InputState& input = engine_.Input();
    if (event.type == SDL_FINGERDOWN) {
        input.TouchDown(finger, position);
    } else if (event.type == SDL_FINGERMOTION) {
        input.TouchMove(finger, position);
    } else {
        input.TouchUp(finger, position);
        // Erased only after the lift was delivered; from then on the id is free for the next
        // finger.
        fingers_.erase(event.fingerId);
    }
}

int SdlEventPump::FingerFor(SDL_FingerID sdl_finger, bool going_down) {
    if (const auto found = fingers_.find(sdl_finger); found != fingers_.end()) {
        return found->second;
    }
    if (!going_down) {
        return -1;
    }
    // Searches for the lowest free id, starting after the mouse's. Each time the id is taken it
    // moves up by one and the map is scanned again, since the map is ordered by SDL finger and not
    // by engine id. With 1 and 3 held, 1 is taken, 2 is not, and the new finger becomes 2.
    int id = InputState::kMouseFinger + 1;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [sdl_id, engine_id] : fingers_) {
            if (engine_id == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    fingers_[sdl_finger] = id;
    return id;
}

void SdlEventPump::CancelTouches() {
    InputState& input = engine_.Input();
    // The mouse finger is never in fingers_, so it is cancelled by name, whether or not the button
    // is down.
    input.TouchCancel(InputState::kMouseFinger);
    for (const auto& [sdl_finger, finger] : fingers_) {
        input.TouchCancel(finger);
    }
    // Once forgotten, a finger still on the screen is ignored: FingerFor returns -1 for its later
    // moves and its lift until it goes down again.
    fingers_.clear();
}

void SdlEventPump::Queue(platform::AppEvent event) {
    engine_.QueueAppEvent(event);
}

// Backgrounding and minimising share paused_, so if both happen the engine gets one Pause, and the
// first return from either sends the one Resume.
void SdlEventPump::Pause() {
    if (!paused_) {
        paused_ = true;
        Queue(platform::AppEvent::Pause);
    }
}

void SdlEventPump::Resume() {
    if (paused_) {
        paused_ = false;
        Queue(platform::AppEvent::Resume);
    }
}

// Calls SDL only when the editing state changes. text_input_on_ records what was last asked for,
// so it must be updated here whenever text input is started or stopped.
void SdlEventPump::SyncTextInput() {
    const bool editing = FocusedField() != nullptr;
    if (editing && !text_input_on_) {
        SDL_StartTextInput();
    } else if (!editing && text_input_on_) {
        SDL_StopTextInput();
    }
    text_input_on_ = editing;
}

glm::vec2 SdlEventPump::MouseToPixels(int x, int y) const {
    // With 2 pixels per point a click at (100, 200) becomes (200, 400). The ratio is asked for on
    // each call, so it follows a move to another display.
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * window_.PixelsPerPoint();
}

// Searches the trees afresh on each call and stores nothing, so no pointer to a destroyed field is
// kept. The scene's own tree comes before the persistent one.
platform::InputField* SdlEventPump::FocusedField() const {
    SceneManagerImpl& scenes = engine_.Scenes();
    if (platform::InputField* field = FindFocused(scenes.Root())) {
        return field;
    }
    return FindFocused(scenes.PersistentRoot());
}

}  // namespace engine
