// The game executable: builds the engine host and its backends, installs the game and runs it.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_options.h"
#include "app/host_services.h"
#include "app/peak_memory.h"
#include "app/profile_command.h"
#include "app/scenario_pointer_commands.h"
#include "app/script_commands.h"
#include "app/stop_signal.h"
#include "app/windowed_host.h"
#include "engine/core/engine.h"
#include "engine/core/headless.h"
#include "engine/core/script_runner.h"
#include "game/core/game_setup.h"

namespace {

// Without a window the game runs in real time with its log on the terminal, 60 frames a second as a display
// would pace them.
void SetTerminalFrameHook(engine::Engine& engine) {
    auto next_frame =
        std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    engine.SetDrawHook([&engine, next_frame] {
        if (app::TakeStopRequest()) {
            engine.QueueAppEvent(platform::AppEvent::Quit);
        }
        *next_frame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(*next_frame);
    });
}

void SetHeadlessFrameHook(engine::Engine& engine) {
    engine.SetDrawHook([&engine] {
        if (app::TakeStopRequest()) {
            engine.QueueAppEvent(platform::AppEvent::Quit);
        }
    });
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
    if (options.assets_dir.empty()) {
        options.assets_dir = STARHOLD_DEFAULT_ASSETS;
    }

    // A normal start opens the window; without a display the game runs in the terminal instead, so a start
    // on a machine without one still plays (and saves) rather than ending at once.
    std::unique_ptr<app::WindowedHost> window;
    if (!options.headless) {
        engine::WindowOptions window_options;
        window_options.size_pt = {options.window_width_pt, options.window_height_pt};
        window = app::WindowedHost::Open(window_options, error);
        if (window == nullptr) {
            std::cerr << "starhold: warning: no window (" << error
                      << "); the game runs in the terminal (Ctrl+C quits)\n";
            options.verbose = true;
        } else if (options.data_dir.empty()) {
            options.data_dir = app::WindowedHost::DataDir().string();
        }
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
    if (window != nullptr) {
        window->Attach(engine, options.assets_dir, std::filesystem::path(options.data_dir) / "cache");
    } else if (!options.headless) {
        SetTerminalFrameHook(engine);
    } else {
        SetHeadlessFrameHook(engine);
    }

    starhold::GameSettings settings;
    settings.services_url = options.services_url;
    settings.secure_services_url = options.secure_url;
    settings.version = STARHOLD_VERSION;
    starhold::InstallGame(settings);

    // A stop signal becomes a quit event, so the game saves as it does when the system closes it.
    app::InstallStopSignals();

    engine::ScriptRunner runner(engine, std::cout, std::cerr);
    app::AddProfileCommand(runner);
    app::WindowAccess window_access;
    if (window != nullptr) {
        window_access.grab_frame = [&window](engine::CapturedFrame& frame, std::string& grab_error) {
            return window->GrabFrame(frame, grab_error);
        };
        window_access.push_window_event = [&window](std::string_view name) {
            return window->PushWindowEvent(name);
        };
    }
    app::AddHostCommands(runner, engine, window_access);
    app::AddPointerCommands(runner, engine);

    engine::HeadlessOptions run;
    run.max_frames = options.frames;
    if (!options.script_path.empty()) {
        std::string script;
        if (!engine::ReadScriptFile(options.script_path, script, error)) {
            std::cerr << "starhold: " << error << "\n";
            return 2;
        }
        run.script = std::move(script);
    }
    const int status = engine::RunHeadless(runner, run);
    // The end of a run closes the game as the system would: the quit event saves the profile.
    if (!engine.QuitDelivered()) {
        engine.QueueAppEvent(platform::AppEvent::Quit);
        engine.DeliverAppEvents();
    }
    if (const std::optional<int64_t> peak_kib = app::PeakResidentKib(); peak_kib && options.verbose) {
        engine.Log().Write(platform::LogLevel::Info, "peak memory (VmHWM): " + std::to_string(*peak_kib) +
                                                         " KiB after " + std::to_string(engine.FramesRun()) +
                                                         " frames");
    }
    return status;
}
