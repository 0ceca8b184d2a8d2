// Scenario commands that touch the screen where no widget names the spot, swipe across widgets, and read
// what the interface shows.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/script_runner.h"

namespace app {

// Adds to the runner:
//   touch X Y          a finger presses and lifts at (X, Y), fractions of the screen (0..1 from the top
//   left),
//                      whatever is there; runs the frames the press and the release take
//   hold X Y SECS      a finger rests at (X, Y) for SECS seconds of game time, then lifts
//   swipe PATH ; PATH [; PATH ...]
//                      a finger goes down at the centre of the first widget, moves through the centres of the
//                      others (a frame every few pixels) and lifts at the last
//   text PATH          prints PATH=the text shown at PATH (its own text or its first text below it)
//   active PATH        prints PATH: active or PATH: inactive (whether the node shows, its parents included)
//   children PATH      prints PATH: N active of M (the node's direct children)
void AddPointerCommands(engine::ScriptRunner& runner, engine::Engine& engine);

}  // namespace app
