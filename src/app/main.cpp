// The game executable: builds the engine host and its backends, installs the game and runs it.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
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
    // Without a window front-end in this build, a normal start runs the game in real time with its log
    // on the terminal; --headless runs it as fast as it goes on the virtual clock.
    const bool real_time = !options.headless;
    if (real_time) {
        std::cerr
            << "starhold: no window front-end in this build; the game runs in the terminal (Ctrl+C quits)\n";
        options.verbose = true;
    }
    if (options.assets_dir.empty()) {
        options.assets_dir = STARHOLD_DEFAULT_ASSETS;
    }

    engine::EngineOptions engine_options;
    engine_options.headless = !real_time;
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
    settings.version = STARHOLD_VERSION;
    starhold::InstallGame(settings);

    // A stop signal becomes a quit event, so the game saves as it does when the system closes it.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    auto next_frame = std::chrono::steady_clock::now();
    engine.SetDrawHook([&engine, &next_frame, real_time] {
        if (g_stop_requested.exchange(false)) {
            engine.QueueAppEvent(platform::AppEvent::Quit);
        }
        if (real_time) {  // 60 frames a second, as a display would pace them
            next_frame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next_frame);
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
