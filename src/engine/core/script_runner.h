// Runs a plain-text scenario against the engine: frames, clock jumps, taps, keys, app events and dumps.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// One command a line; `#` starts a comment (at the start of a line or after a space); blank lines are
// skipped. Commands:
//   frames N        run N frames
//   seconds S       run frames until S seconds of game time have passed
//   clock +S        real time jumps S seconds (the app was suspended); game time stays
//   tap PATH        a finger presses and lifts at the centre of the widget at that scene path; runs the two
//                   frames the press and the release take. What is on top there gets the touch, so a covered
//                   button is not hit; an unknown path or nothing clickable there is an error
//   key back        the device back key; runs the frame that sees it
//   event E         E = pause | resume | focus-lost | focus-gained | quit, delivered at once (between frames)
//   pref KEY        prints KEY=value from the preference store
//   log [TEXT]      prints the log lines written since the previous `log`, as "[info] text"; with TEXT only
//                   those that contain it (the others are passed over all the same)
//   repeat N LINE   runs the command LINE N times
// and the commands added with AddCommand. The whole script is checked before anything runs; a bad line, or a
// command that fails while running, is reported on the error stream as "script:LINE: message" and ends the
// run with a failure. A delivered quit, or the frame limit, ends the run early with success.
class ScriptRunner {
  public:
    // Runs a command with the rest of its line; prints its output to `out`. Returns an error message, or
    // an empty string on success.
    using Command = std::function<std::string(std::string_view args, std::ostream& out)>;

    ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err);

    // Adds (or replaces) a command by name; how the game adds `profile` without the engine knowing it.
    void AddCommand(std::string name, Command command);
    // Stop once the engine has run this many frames in all (0: no limit).
    void SetFrameLimit(int64_t frames) { frame_limit_ = frames; }

    // True when the script ran to its end, to a delivered quit or to the frame limit.
    bool Run(std::string_view script);
    // Runs frames until quit or the frame limit (a run without a script); true when stopped by either.
    bool RunUntilStopped();
    bool StoppedByQuit() const { return engine_.QuitDelivered(); }
    bool StoppedByFrameLimit() const { return frame_limit_ > 0 && engine_.FramesRun() >= frame_limit_; }

  private:
    struct Line {
        int number = 0;
        std::string command;
        std::string args;
    };
    enum class Flow { Continue, Stop, Fail };

    static Line ParseLine(int number, std::string_view text);

    // Syntax of a built-in command's arguments; an empty string when fine.
    std::string Check(const Line& line) const;
    Flow Execute(const Line& line);
    Flow Fail(int line_number, std::string_view message);
    // False when the run must stop (quit delivered or frame limit reached).
    bool StepFrame();
    Flow RunFrames(int64_t frames);
    Flow RunSeconds(int line_number, double seconds);
    Flow Tap(int line_number, std::string_view path);
    Flow RunUntilInputTaken();
    Flow PrintPref(std::string_view key);
    void PrintLog(std::string_view filter);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command, std::less<>> commands_;
    int64_t frame_limit_ = 0;
};

}  // namespace engine
