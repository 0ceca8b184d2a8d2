// The scenario command that prints the stored profile, whole or one value of it.
#pragma once

#include "engine/core/script_runner.h"

namespace app {

// Adds to the runner:
//   profile           prints the profile JSON as the store holds it (as of the last save), on one line
//   profile POINTER   prints POINTER=value for one value of it, named by a JSON pointer (/mothers/0/score);
//                     an object or array is printed as compact JSON; a pointer to nothing is an error
void AddProfileCommand(engine::ScriptRunner& runner);

}  // namespace app
