// The backends a host plugs into the engine: preference store, HTTP, localisation, JSON, URL opener.
#pragma once

#include <string>

#include "app/app_options.h"
#include "engine/core/engine.h"

namespace app {

// Creates the backends for these options and hands them to the engine; false with a message on failure.
bool InstallHostServices(engine::Engine& engine, const AppOptions& options, std::string& error);

}  // namespace app
