// The scenario runner: checks a whole script, then runs its commands against the engine.
#include "engine/core/script_runner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/widgets.h"

namespace engine {

namespace {

// Sums of 1/60 s frames drift by a few ulps; "S seconds have passed" must not cost an extra frame.
constexpr double kTimeEpsilonSeconds = 1e-9;
constexpr int kTapFinger = 0;
// A press and release take two frames and a key one; more means the input never drains.
constexpr int kMaxInputFrames = 8;

// The cast is needed because std::isspace is undefined for negative values, which bytes above 127
// become where char is signed.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A '#' inside a word is kept, so `tap Menu/Item#2` keeps its whole path, while `frames 3 # wait`
// is cut before the '#'. The caller trims the space that is left.
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The whole text must be one number: `3x` leaves end short of the text's end and fails, as do an
// empty text, a negative count and one too large for int64_t. Leading spaces are not skipped, so
// callers pass trimmed text.
bool ParseCount(std::string_view text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool ParseSeconds(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts `inf` and `nan`, so the finite check is needed: RunSeconds could
    // step for ever towards an infinite target.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
           std::isfinite(value) && value >= 0.0;
}

std::optional<platform::AppEvent> ParseEvent(std::string_view name) {
    static constexpr std::pair<std::string_view, platform::AppEvent> kEvents[] = {
        {"pause", platform::AppEvent::Pause},
        {"resume", platform::AppEvent::Resume},
        {"focus-lost", platform::AppEvent::FocusLost},
        {"focus-gained", platform::AppEvent::FocusGained},
        {"quit", platform::AppEvent::Quit},
    };
    for (const auto& [event_name, event] : kEvents) {
        if (event_name == name) {
            return event;
        }
    }
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

// Only references are kept, so the engine and both streams must outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

void ScriptRunner::AddCommand(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}

bool ScriptRunner::Run(std::string_view script) {
    std::vector<Line> lines;
    int number = 0;
    while (!script.empty()) {
        const size_t end = script.find('\n');
        const std::string_view raw = script.substr(0, end);
        // npos is handled apart because end + 1 would wrap to 0 and hand back the same text for
        // ever.
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        ++number;
        const std::string_view text = Trim(StripComment(raw));
        if (text.empty()) {
            continue;
        }
        Line line = ParseLine(number, text);
        if (const std::string error = Check(line); !error.empty()) {
            Fail(line.number, error);
            return false;
        }
        lines.push_back(std::move(line));
    }
    for (const Line& line : lines) {
        switch (Execute(line)) {
            case Flow::Continue:
                break;
            case Flow::Stop:
                return true;
            case Flow::Fail:
                return false;
        }
    }
    return true;
}

// Splits at the first white space: `repeat 3 tap A/B` gives the command `repeat` and the args `3
// tap A/B`. Parsing those args again gives `3` and `tap A/B`, which is how Check and Execute
// unpack a repeat.
ScriptRunner::Line ScriptRunner::ParseLine(int number, std::string_view text) {
    size_t split = 0;
    while (split < text.size() && !IsSpace(text[split])) {
        ++split;
    }
    return {number, std::string(text.substr(0, split)), std::string(Trim(text.substr(split)))};
}

bool ScriptRunner::RunUntilStopped() {
    while (StepFrame()) {
    }
    return true;
}

// Execute relies on this having passed: it ignores the parsers' return values and dereferences
// ParseEvent's result. Any form accepted here must therefore be one that Execute can parse, so
// change the two together.
std::string ScriptRunner::Check(const Line& line) const {
    const std::string& command = line.command;
    const std::string& args = line.args;
    int64_t count = 0;
    double seconds = 0.0;
    // Added commands are looked up first, here and in Execute, so one may take over a built-in
    // name. Its arguments are not checked here; the command judges them when it runs.
    if (commands_.contains(command)) {
        return {};
    }
    if (command == "frames") {
        return ParseCount(args, count) ? "" : "frames needs a whole number of frames, not " + Quoted(args);
    }
    if (command == "seconds") {
        return ParseSeconds(args, seconds) ? "" : "seconds needs a number of seconds, not " + Quoted(args);
    }
    if (command == "clock") {
        // The plus sign is cut off before parsing because from_chars does not accept one.
        const bool ok = args.starts_with('+') && ParseSeconds(std::string_view(args).substr(1), seconds);
        return ok ? "" : "clock needs +SECONDS, not " + Quoted(args);
    }
    if (command == "tap") {
        return args.empty() ? "tap needs a scene path" : "";
    }
    if (command == "key") {
        return args == "back" ? "" : "key knows only 'back', not " + Quoted(args);
    }
    if (command == "event") {
        return ParseEvent(args)
                   ? ""
                   : "event needs pause, resume, focus-lost, focus-gained or quit, not " + Quoted(args);
    }
    if (command == "pref") {
        return args.empty() ? "pref needs a key" : "";
    }
    if (command == "log") {
        return {};
    }
    if (command == "repeat") {
        // The arguments are split like a line of their own: `2 frames 5` gives `2` and `frames 5`.
        // The inner line is then checked in full, so repeats can nest, and it keeps the outer
        // line's number.
        const Line inner = ParseLine(line.number, args);
        if (!ParseCount(inner.command, count) || inner.args.empty()) {
            return "repeat needs a count and a command, not " + Quoted(args);
        }
        return Check(ParseLine(line.number, inner.args));
    }
    return "unknown command " + Quoted(command);
}

ScriptRunner::Flow ScriptRunner::Execute(const Line& line) {
    const std::string& command = line.command;
    const std::string& args = line.args;
    if (const auto custom = commands_.find(command); custom != commands_.end()) {
        const std::string error = custom->second(args, out_);
        out_.flush();
        return error.empty() ? Flow::Continue : Fail(line.number, error);
    }
    if (command == "frames") {
        int64_t frames = 0;
        ParseCount(args, frames);
        return RunFrames(frames);
    }
    if (command == "seconds") {
        double seconds = 0.0;
        ParseSeconds(args, seconds);
        return RunSeconds(line.number, seconds);
    }
    if (command == "clock") {
        double seconds = 0.0;
        ParseSeconds(std::string_view(args).substr(1), seconds);
        engine_.Clock().JumpRealTime(seconds);
        return Flow::Continue;
    }
    if (command == "tap") {
        return Tap(line.number, args);
    }
    if (command == "key") {
        engine_.Input().PressBack();
        return RunUntilInputTaken();
    }
    if (command == "event") {
        engine_.QueueAppEvent(*ParseEvent(args));
        // Delivering here instead of waiting for a frame lets the QuitDelivered test below see a
        // quit before the next script line runs.
        engine_.DeliverAppEvents();
        return engine_.QuitDelivered() ? Flow::Stop : Flow::Continue;
    }
    if (command == "pref") {
        return PrintPref(args);
    }
    if (command == "repeat") {
        const Line count_and_line = ParseLine(line.number, args);
        int64_t times = 0;
        ParseCount(count_and_line.command, times);
        const Line inner = ParseLine(line.number, count_and_line.args);
        for (int64_t i = 0; i < times; ++i) {
            // Stop and Fail both leave the loop, so a quit or an error in one round cancels the
            // rest. A count of 0 runs nothing, though Check has still looked at the inner line.
            if (const Flow flow = Execute(inner); flow != Flow::Continue) {
                return flow;
            }
        }
        return Flow::Continue;
    }
    PrintLog(args);
    return Flow::Continue;
}

ScriptRunner::Flow ScriptRunner::Fail(int line_number, std::string_view message) {
    err_ << "script:" << line_number << ": " << message << '\n';
    err_.flush();
    return Flow::Fail;
}

bool ScriptRunner::StepFrame() {
    // The limit is tested before the engine steps, so no frame runs beyond it: with a limit of 10,
    // a call made after ten frames returns false without stepping.
    return !StoppedByFrameLimit() && engine_.Step();
}

ScriptRunner::Flow ScriptRunner::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        if (!StepFrame()) {
            return Flow::Stop;
        }
    }
    return Flow::Continue;
}

ScriptRunner::Flow ScriptRunner::RunSeconds(int line_number, double seconds) {
    const FrameClock& clock = engine_.Clock();
    // The target is in scaled game time and fixed at the start: at time scale 0.5, `seconds 1`
    // takes frames worth 2 unscaled seconds. `seconds 0` runs no frame.
    const double target_seconds = clock.Time() + seconds;
    while (clock.Time() + kTimeEpsilonSeconds < target_seconds) {
        // Tested before every step because a frame may set the scale to 0. Game time would then
        // stop growing, and without a frame limit or a quit the loop would not end.
        if (clock.TimeScale() <= 0.0) {
            return Fail(line_number, "seconds: game time stands still (time scale 0)");
        }
        if (!StepFrame()) {
            return Flow::Stop;
        }
    }
    return Flow::Continue;
}

ScriptRunner::Flow ScriptRunner::Tap(int line_number, std::string_view path) {
    SceneManagerImpl& scenes = engine_.Scenes();
    const platform::Node* target = scenes.FindByPath(path);
    if (target == nullptr) {
        return Fail(line_number, "tap: no node at " + Quoted(path));
    }
    if (!target->ActiveInHierarchy()) {
        return Fail(line_number, "tap: " + Quoted(path) + " is not active");
    }
    glm::vec2 center{0.0F};
    if (!platform::ScreenCenter(*target, center)) {
        return Fail(line_number, "tap: " + Quoted(path) + " has no screen rect");
    }
    const glm::vec2 screen_px = platform::Screen().size_px;
    if (center.x < 0.0F || center.y < 0.0F || center.x > screen_px.x || center.y > screen_px.y) {
        return Fail(line_number, "tap: the centre of " + Quoted(path) + " is off the screen");
    }
    // The node found serves only the error and the warning below; what goes to the input is the
    // position, not the node.
    const platform::Node* hit = platform::TopmostAt(scenes, center);
    if (hit == nullptr) {
        return Fail(line_number, "tap: nothing clickable at the centre of " + Quoted(path));
    }
    // Relatives count as a proper hit in both directions: a label inside the target or a button
    // around it may take the touch without a warning.
    if (hit != target && !hit->IsDescendantOf(*target) && !target->IsDescendantOf(*hit)) {
        // A finger gets whatever lies on top; say so, the scenario probably meant otherwise.
        engine_.Log().Write(platform::LogLevel::Warning,
                            "tap " + std::string(path) + ": the touch went to " + hit->Path() + " on top");
    }
    engine_.Input().TouchDown(kTapFinger, center);
    engine_.Input().TouchUp(kTapFinger, center);
    return RunUntilInputTaken();
}

ScriptRunner::Flow ScriptRunner::RunUntilInputTaken() {
    // Stops at an empty queue or after kMaxInputFrames frames, whichever comes first. Input still
    // queued at the cap is no error, and the script goes on.
    for (int i = 0; i < kMaxInputFrames && engine_.Input().HasQueuedEvents(); ++i) {
        if (!StepFrame()) {
            return Flow::Stop;
        }
    }
    return Flow::Continue;
}

ScriptRunner::Flow ScriptRunner::PrintPref(std::string_view key) {
    out_ << key << '=' << engine_.Preferences()->DescribeValue(key) << '\n';
    out_.flush();
    return Flow::Continue;
}

void ScriptRunner::PrintLog(std::string_view filter) {
    for (const LogLine& line : engine_.Log().TakeNew()) {
        if (line.text.find(filter) != std::string::npos) {
            out_ << '[' << MemoryLog::LevelName(line.level) << "] " << line.text << '\n';
        }
    }
    out_.flush();
}

}  // namespace engine
