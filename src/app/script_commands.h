// The host's extra scenario commands: screenshot, widget-rects and wait-node.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/script_runner.h"
#include "engine/sdl/gl_clear_frame.h"

namespace app {

// What the window lends the commands; both empty without one.
struct WindowAccess {
    // Runs one frame and returns what it drew; false with a message when there is no frame.
    std::function<bool(engine::CapturedFrame& frame, std::string& error)> grab_frame;
    // Puts a window event (by its scenario name) in SDL's queue; an error message or empty.
    std::function<std::string(std::string_view name)> push_window_event;
};

// Adds to the runner:
//   screenshot FILE                       runs one frame and writes it as a PNG (needs the window)
//   widget-rects FILE                     writes the screen rects of the active interface nodes as JSON
//   wait-node PATH active|inactive SECS   runs frames until the node at PATH is (in)active in the hierarchy;
//                                         fails after SECS seconds of real time
//   window-event E                        E = focus-lost | focus-gained | minimise | restore | close |
//                                         resize WxH: the window's event goes through SDL and the event pump
//                                         at the end of the next frame, as the desktop would send it; a
//                                         resize changes the window's size (in points) through SDL, and the
//                                         screen metrics and the layout follow (needs the window)
void AddHostCommands(engine::ScriptRunner& runner, engine::Engine& engine, WindowAccess window);

}  // namespace app
