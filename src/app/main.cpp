// The game executable: builds the engine host and its backends, installs the game and runs it.
#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/host_services.h"
#include "engine/core/engine.h"
#include "engine/core/headless.h"
#include "engine/core/script_runner.h"
#include "game/core/game_setup.h"
#include "game/save/player.h"

namespace {

std::atomic<bool> g_stop_requested{false};

extern "C" void OnStopSignal(int /*signal*/) {
    g_stop_requested = true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<app::AppOptions> parsed =
        app::ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "starhold: " << error << "\n" << app::AppUsage();
        return 2;
    }
    app::AppOptions options = *parsed;
    if (options.help) {
        std::cout << app::AppUsage();
        return 0;
    }
    if (!options.headless) {
        // The windowed front-end is not built yet: the game runs on the headless host and tells so.
        std::cerr << "starhold: no window front-end in this build; running headless (log below)\n";
        options.headless = true;
        options.verbose = true;
    }
    if (options.assets_dir.empty()) {
        options.assets_dir = STARHOLD_DEFAULT_ASSETS;
    }

    engine::EngineOptions engine_options;
    engine_options.headless = options.headless;
    engine_options.echo_log = options.verbose;
    if (options.seed != 0) {
        engine_options.seed = options.seed;
    }
    engine::Engine engine(engine_options);
    if (!app::InstallHostServices(engine, options, error)) {
        std::cerr << "starhold: " << error << "\n";
        return 1;
    }

    starhold::GameSettings settings;
    settings.services_url = options.services_url;
    settings.secure_services_url = options.secure_url;
    starhold::InstallGame(settings);

    // A stop signal becomes a quit event, so the game saves as it does when the system closes it.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine.SetDrawHook([&engine] {
        if (g_stop_requested.exchange(false)) {
            engine.QueueAppEvent(platform::AppEvent::Quit);
        }
    });

    engine::ScriptRunner runner(engine, std::cout, std::cerr);
    runner.AddCommand("profile", [](std::string_view /*args*/, std::ostream& out) {
        out << starhold::Player::GetDataString() << "\n";
        return std::string();
    });

    engine::HeadlessOptions headless;
    headless.max_frames = options.frames;
    if (!options.script_path.empty()) {
        std::string script;
        if (!engine::ReadScriptFile(options.script_path, script, error)) {
            std::cerr << "starhold: " << error << "\n";
            return 2;
        }
        headless.script = std::move(script);
    }
    const int status = engine::RunHeadless(runner, headless);
    // The end of a run closes the game as the system would: the quit event saves the profile.
    if (!engine.QuitDelivered()) {
        engine.QueueAppEvent(platform::AppEvent::Quit);
        engine.DeliverAppEvents();
    }
    return status;
}
