// SDL events into the engine: mouse and touch as fingers, wheel, back key, text input, app and window events.
#pragma once

#include <SDL.h>
#include <chrono>
#include <glm/vec2.hpp>
#include <map>

#include "engine/core/engine.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/sdl_window.h"

namespace platform {
class InputField;
}

namespace engine {

// Every event is taken once: the left mouse button is finger 0 and the mouse events SDL makes from touches
// are dropped, touch fingers become fingers 1, 2, ... (the lowest id free when the finger goes down), so a
// tap never counts twice. Positions are drawable pixels. Mapping of the rest:
//  - wheel: InputState::Scroll (notches, positive away from the player);
//  - Escape and AC Back: the back key; while an InputField is focused Escape ends its editing instead, as
//    the back key first closes the keyboard on a phone;
//  - F11, Alt+Enter: fullscreen toggle;
//  - text typed while an InputField is focused: Insert; Backspace, Left/Right/Home/End edit, Enter ends the
//    editing (SDL text input runs only while a field is focused);
//  - going to the background (will/did) and minimising: Pause; back in front and restoring: Resume (each once
//    until the other comes); focus lost/gained: FocusLost/FocusGained (a focus loss cancels the touches
//    held); SDL_QUIT and window close: Quit;
//  - size changes: platform::Screen() follows the drawable;
//  - input events note their time, and showing, exposing, resizing or restoring the window is counted, for
//    the frame pacing and the drawing (WindowActivity).
class SdlEventPump {
  public:
    SdlEventPump(Engine& engine, SdlWindow& window);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Handles every event SDL has queued, then starts or stops text input for the focused field.
    void Poll();
    // Waits until SDL has an event or `timeout` passed, then handles what came (Poll).
    void WaitAndPoll(std::chrono::milliseconds timeout);
    void Handle(const SDL_Event& event);

    const WindowActivity& Activity() const { return activity_; }
    // The InputField being edited (on an active node), or null.
    platform::InputField* FocusedField() const;

  private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    void CancelTouches();
    void Queue(platform::AppEvent event);
    void Pause();
    void Resume();
    void SyncTextInput();
    glm::vec2 MouseToPixels(int x, int y) const;
    // The engine finger of an SDL finger going down (allocated) or already down; -1 when unknown.
    int FingerFor(SDL_FingerID sdl_finger, bool going_down);

    Engine& engine_;
    SdlWindow& window_;
    WindowActivity activity_;
    bool paused_ = false;
    bool text_input_on_ = false;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> engine finger id (1 and up)
};

}  // namespace engine
