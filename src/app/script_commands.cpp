// The host's scenario commands: frame capture to PNG, interface rects to JSON, waiting for a node.
#include "app/script_commands.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <utility>

#include "app/png_file.h"
#include "app/widget_rects.h"

namespace app {

namespace {

// Lets a scenario capture a frame, dump widget positions, wait for a node or send a window event.
// AddHostCommands moves each window callback into the command that uses it, and that command
// reports an error when the callback is empty. WaitNode looks the node up again before each engine
// step, since a frame may create or remove it, and a missing node matches neither state. The state
// is tested before the deadline, so a wait of 0 seconds checks once and runs no frame.
std::string WaitNode(engine::Engine& engine, std::string_view args) {
    // PATH may hold spaces; the state and the seconds are the last two words.
    const size_t seconds_at = args.rfind(' ');
    // A lone space at the very start makes seconds_at - 1 wrap to npos; the search then finds that
    // same space, and the state_at == 0 test rejects the line.
    const size_t state_at =
        seconds_at == std::string_view::npos ? seconds_at : args.rfind(' ', seconds_at - 1);
    if (state_at == std::string_view::npos || state_at == 0) {
        return "wait-node needs PATH active|inactive SECONDS";
    }
    const std::string_view path = args.substr(0, state_at);
    // For "Canvas/My Panel active 5" the last two spaces are at 22 and 15, so the path is the
    // first 15 characters and the state is the 22 - 15 - 1 = 6 characters from 16.
    const std::string_view state = args.substr(state_at + 1, seconds_at - state_at - 1);
    const std::string_view seconds_text = args.substr(seconds_at + 1);
    double seconds = 0.0;
    const auto [end, parse_error] =
        std::from_chars(seconds_text.data(), seconds_text.data() + seconds_text.size(), seconds);
    // An infinite wait is refused because its deadline would never come.
    if ((state != "active" && state != "inactive") || parse_error != std::errc() ||
        end != seconds_text.data() + seconds_text.size() || !std::isfinite(seconds) || seconds < 0.0) {
        return "wait-node needs PATH active|inactive SECONDS, not '" + std::string(args) + "'";
    }
    const bool want_active = state == "active";
    const platform::Clock& clock = engine.Clock();
    const double deadline = clock.RealTimeSinceStartup() + seconds;
    while (true) {
        const platform::Node* node = engine.Scenes().FindByPath(path);
        if (node != nullptr && node->ActiveInHierarchy() == want_active) {
            return {};
        }
        if (clock.RealTimeSinceStartup() >= deadline) {
            return "wait-node: " + std::string(path) +
                   (node == nullptr ? " does not exist" : " is not " + std::string(state)) + " after " +
                   std::string(seconds_text) + " s";
        }
        if (!engine.Step()) {
            return "wait-node: the game quit while waiting for " + std::string(path);
        }
    }
}

}  // namespace

void AddHostCommands(engine::ScriptRunner& runner, engine::Engine& engine, WindowAccess window) {
    runner.AddCommand(
        "screenshot",
        [grab = std::move(window.grab_frame)](std::string_view args, std::ostream& /*out*/) -> std::string {
            if (args.empty()) {
                return "screenshot needs a file name";
            }
            if (!grab) {
                return "screenshot needs the window (run without --headless)";
            }
            engine::CapturedFrame frame;
            std::string error;
            // The file is written only after a successful grab; whichever call fails leaves its
            // message in error.
            if (!grab(frame, error) ||
                !WritePng(std::string(args), frame.width, frame.height, frame.rgba, error)) {
                return "screenshot: " + error;
            }
            return {};
        });
    runner.AddCommand("widget-rects", [&engine](std::string_view args, std::ostream& /*out*/) -> std::string {
        if (args.empty()) {
            return "widget-rects needs a file name";
        }
        std::ofstream file{std::string(args), std::ios::binary | std::ios::trunc};
        file << WidgetRectsJson(ActiveWidgetRects(engine.Scenes()));
        // Closing flushes the buffer, so the test after it also catches a write that fails only at
        // that point, as well as a file that did not open.
        file.close();
        return file ? std::string() : "widget-rects: cannot write " + std::string(args);
    });
    runner.AddCommand("wait-node", [&engine](std::string_view args, std::ostream& /*out*/) {
        return WaitNode(engine, args);
    });
    runner.AddCommand("window-event",
                      [push = std::move(window.push_window_event)](std::string_view args,
                                                                   std::ostream& /*out*/) -> std::string {
                          if (!push) {
                              return "window-event needs the window (run without --headless)";
                          }
                          return push(args);
                      });
}

}  // namespace app
