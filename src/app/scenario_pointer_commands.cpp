// Touches at screen points, swipes and interface readouts for scenario scripts.
#include "app/scenario_pointer_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/widgets.h"

namespace app {

namespace {

// Turns scenario lines into finger events and into readouts of scene nodes. The touching commands
// check their whole argument before the finger goes down, so a malformed line leaves the input
// alone; they then queue events, step the engine and end in Settle, which lets the game take what
// is still queued before the next command runs. The readouts look up a node by path and print
// without running a frame. An empty result means success, other text is the error.
constexpr int kFinger = 0;
constexpr float kSwipeStepPx = 12.0F;  // a moving finger is seen about this often
// Bounds Settle, so a queue that keeps filling cannot hold the script forever.
constexpr int kMaxSettleFrames = 10;

// The whole text must be consumed, so "0.5x" fails, and so does a leading space, which from_chars
// does not skip. It does accept "inf" and "nan", hence the finite test. The value may be written
// even when the result is false, so callers must check the result first.
bool ParseNumber(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The words are views into args and live only as long as its storage. Runs of spaces produce empty
// pieces, which are dropped: "0.5  0.25" gives two words.
std::vector<std::string_view> Words(std::string_view args) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < args.size()) {
        const size_t next = args.find(' ', at);
        const std::string_view word = args.substr(at, next == std::string_view::npos ? next : next - at);
        if (!word.empty()) {
            words.push_back(word);
        }
        if (next == std::string_view::npos) {
            break;
        }
        at = next + 1;
    }
    return words;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// A point from "X Y" fractions of the screen.
bool ScreenPoint(std::string_view x_text, std::string_view y_text, glm::vec2& point) {
    double x = 0.0;
    double y = 0.0;
    if (!ParseNumber(x_text, x) || !ParseNumber(y_text, y) || x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) {
        return false;
    }
    // On a screen of 800 by 600 pixels, "0.5 0.25" becomes the point (400, 150).
    const glm::vec2 screen = platform::Screen().size_px;
    point = {static_cast<float>(x) * screen.x, static_cast<float>(y) * screen.y};
    return true;
}

// Steps until the input queue is empty or the frame limit is reached. Reaching the limit is not an
// error; only a quitting game is.
std::string Settle(engine::Engine& engine) {
    for (int i = 0; i < kMaxSettleFrames && engine.Input().HasQueuedEvents(); ++i) {
        if (!engine.Step()) {
            return "the game quit";
        }
    }
    return {};
}

std::string Touch(engine::Engine& engine, std::string_view args) {
    const std::vector<std::string_view> words = Words(args);
    glm::vec2 point{0.0F};
    // The count is tested first, so the word indexes that follow exist.
    if (words.size() != 2 || !ScreenPoint(words[0], words[1], point)) {
        return "touch needs X Y as fractions of the screen, not '" + std::string(args) + "'";
    }
    // Press and release are queued together, before a frame runs; Settle runs the frames that take
    // them.
    engine.Input().TouchDown(kFinger, point);
    engine.Input().TouchUp(kFinger, point);
    return Settle(engine);
}

std::string Hold(engine::Engine& engine, std::string_view args) {
    const std::vector<std::string_view> words = Words(args);
    glm::vec2 point{0.0F};
    double seconds = 0.0;
    if (words.size() != 3 || !ScreenPoint(words[0], words[1], point) || !ParseNumber(words[2], seconds) ||
        seconds < 0.0) {
        return "hold needs X Y SECONDS, not '" + std::string(args) + "'";
    }
    engine.Input().TouchDown(kFinger, point);
    // The end is set on the engine's clock, which is read again after each step. With 0 seconds
    // the loop runs no frame and the hold acts as a touch.
    const double end = engine.Clock().Time() + seconds;
    while (engine.Clock().Time() < end) {
        if (!engine.Step()) {
            return "the game quit";
        }
    }
    engine.Input().TouchUp(kFinger, point);
    return Settle(engine);
}

std::string Swipe(engine::Engine& engine, std::string_view args) {
    std::vector<glm::vec2> points;
    size_t at = 0;
    // The bound includes args.size(), where substr still gives an empty view. An empty argument or
    // a path list ending in ';' therefore has its empty path looked up like the others.
    while (at <= args.size()) {
        const size_t next = args.find(';', at);
        const std::string_view path =
            Trim(args.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        const platform::Node* node = engine.Scenes().FindByPath(path);
        glm::vec2 centre{0.0F};
        // Centres are gathered before the finger goes down, so a wrong path fails without a touch.
        // They are not measured again: a widget that moves during the swipe is not followed.
        if (node == nullptr || !node->ActiveInHierarchy() || !platform::ScreenCenter(*node, centre)) {
            return "swipe: no active widget at '" + std::string(path) + "'";
        }
        points.push_back(centre);
        if (next == std::string_view::npos) {
            break;
        }
        at = next + 1;
    }
    if (points.size() < 2) {
        return "swipe needs two or more paths separated by ';'";
    }
    engine.Input().TouchDown(kFinger, points.front());
    // The press gets a frame of its own before the first move is queued.
    if (!engine.Step()) {
        return "the game quit";
    }
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 from = points[i - 1];
        const glm::vec2 to = points[i];
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        // A leg of 30 px gives ceil(30 / 12) = 3 steps of 10 px. Two equal centres give length 0,
        // and the minimum of 1 keeps the division below from being by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / kSwipeStepPx)));
        for (int s = 1; s <= steps; ++s) {
            // t ends at exactly 1, so each leg finishes on the widget's centre and the next starts
            // from there.
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            engine.Input().TouchMove(kFinger, from + (to - from) * t);
            if (!engine.Step()) {
                return "the game quit";
            }
        }
    }
    engine.Input().TouchUp(kFinger, points.back());
    return Settle(engine);
}

const platform::Text* TextAt(const platform::Node& node) {
    if (const auto* text = node.GetComponent<platform::Text>()) {
        return text;
    }
    return node.GetComponentInChildren<platform::Text>(true);
}

}  // namespace

// The commands hold the engine by reference, so it must outlive their use by the runner.
void AddPointerCommands(engine::ScriptRunner& runner, engine::Engine& engine) {
    runner.AddCommand(
        "touch", [&engine](std::string_view args, std::ostream& /*out*/) { return Touch(engine, args); });
    runner.AddCommand("hold",
                      [&engine](std::string_view args, std::ostream& /*out*/) { return Hold(engine, args); });
    runner.AddCommand(
        "swipe", [&engine](std::string_view args, std::ostream& /*out*/) { return Swipe(engine, args); });
    runner.AddCommand("text", [&engine](std::string_view args, std::ostream& out) -> std::string {
        // The argument is used whole, without splitting or trimming, so a path with spaces works.
        const platform::Node* node = engine.Scenes().FindByPath(args);
        if (node == nullptr) {
            return "text: no node at '" + std::string(args) + "'";
        }
        const platform::Text* text = TextAt(*node);
        if (text == nullptr) {
            return "text: no text at '" + std::string(args) + "'";
        }
        out << args << '=' << text->text << '\n';
        return {};
    });
    runner.AddCommand("active", [&engine](std::string_view args, std::ostream& out) -> std::string {
        const platform::Node* node = engine.Scenes().FindByPath(args);
        if (node == nullptr) {
            return "active: no node at '" + std::string(args) + "'";
        }
        out << args << ": " << (node->ActiveInHierarchy() ? "active" : "inactive") << '\n';
        return {};
    });
    runner.AddCommand("children", [&engine](std::string_view args, std::ostream& out) -> std::string {
        const platform::Node* node = engine.Scenes().FindByPath(args);
        if (node == nullptr) {
            return "children: no node at '" + std::string(args) + "'";
        }
        size_t active = 0;
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            // Asks for the child's own flag, whereas the active command asks for the state in the
            // hierarchy.
            active += node->Child(i).ActiveSelf() ? 1 : 0;
        }
        out << args << ": " << active << " active of " << node->ChildCount() << '\n';
        return {};
    });
}

}  // namespace app
