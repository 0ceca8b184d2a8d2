// The host's extra scenario commands: screenshot, widget-rects and wait-node.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/script_runner.h"
#include "engine/sdl/gl_clear_frame.h"

namespace app {

// Runs one frame and returns what it drew; false with a message when there is no frame (no window).
using FrameGrabber = std::function<bool(engine::CapturedFrame& frame, std::string& error)>;

// Adds to the runner:
//   screenshot FILE                       runs one frame and writes it as a PNG (needs the window)
//   widget-rects FILE                     writes the screen rects of the active interface nodes as JSON
//   wait-node PATH active|inactive SECS   runs frames until the node at PATH is (in)active in the hierarchy;
//                                         fails after SECS seconds of real time
void AddHostCommands(engine::ScriptRunner& runner, engine::Engine& engine, FrameGrabber grab);

}  // namespace app
