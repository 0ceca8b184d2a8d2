// Script runner: a small scenario end to end, malformed lines, run-time errors, quit and the frame limit.
#include "engine/core/script_runner.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/headless.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine_fixture.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace engine_test {
namespace {

// Logs what a player's actions reach: the back key and application events.
class Watcher : public platform::ComponentOf<Watcher> {
  public:
    // The press is seen only while a frame runs, so the log line proves that the script's key
    // command stepped the engine.
    void Update() override {
        if (platform::Current().input->BackPressed()) {
            platform::LogInfo("back pressed");
        }
    }
    void OnApplicationPause(bool paused) override { platform::LogInfo(paused ? "paused" : "resumed"); }
    void OnApplicationQuit() override { platform::LogInfo("quit"); }
};

// Every widget is 200 by 100, so the 300 units between positions in the scene keep widgets apart
// unless they share a position on purpose. The Image makes even a plain widget catch touches.
platform::Node& AddWidget(platform::Node& parent, const std::string& name, glm::vec2 position) {
    platform::Node& node = parent.AddChild(name);
    auto& rect = node.AddComponent<platform::RectTransform>();
    rect.anchored_position = position;
    rect.size_delta = {200.0F, 100.0F};
    node.AddComponent<platform::Image>();
    return node;
}

platform::Button& AddButton(platform::Node& parent, const std::string& name, glm::vec2 position) {
    auto& button = AddWidget(parent, name, position).AddComponent<platform::Button>();
    // The listener outlives this call, so it captures the name by value.
    button.OnClick.AddListener([name] {
        platform::LogInfo(name + " clicked");
        auto* prefs = platform::Current().prefs;
        // A missing count reads as 0, so the first click stores 1.
        prefs->SetInt(name + "_clicks", prefs->GetInt(name + "_clicks") + 1);
    });
    return button;
}

void BuildScene(platform::Node& root) {
    root.AddChild("Watcher").AddComponent<Watcher>();
    platform::Node& canvas = root.AddChild("Canvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>().Stretch();
    AddButton(canvas, "Ok", {0.0F, 0.0F});
    AddButton(canvas, "Covered", {0.0F, 300.0F});
    AddWidget(canvas, "Cover", {0.0F, 300.0F});  // a plain image on top: nothing clickable there
    AddButton(canvas, "Behind", {0.0F, -300.0F});
    AddButton(canvas, "Other", {0.0F, -300.0F});  // a later sibling: drawn on top of Behind
    AddButton(canvas, "Hidden", {300.0F, 0.0F}).GetNode().SetActive(false);
    // Sits outside the canvas and gets no RectTransform, which gives the tap command a node
    // without a screen rect.
    root.AddChild("Label").AddComponent<platform::Text>();
}

class ScriptRunnerTest : public EngineTest {
  protected:
    // The base fixture is built first, so the engine exists when the runner receives it; the two
    // streams are declared before the runner for the same reason.
    ScriptRunnerTest() : runner_(Engine(), out_, err_) {
        Engine().SetPreferences(&prefs_);
        Scenes().RegisterScene(1, BuildScene);
        Scenes().LoadSceneNow(1);
        // A command writes its output to the stream and returns its error text; an empty return
        // means success.
        runner_.AddCommand("time", [this](std::string_view args, std::ostream& out) -> std::string {
            if (!args.empty()) {
                return "time takes no arguments";
            }
            const auto& clock = Engine().Clock();
            out << "frame=" << clock.FrameCount() << std::fixed << std::setprecision(3)
                << " game=" << clock.Time() << " real=" << clock.RealTimeSinceStartup() << '\n';
            return {};
        });
    }

    engine::MemoryPreferenceStore prefs_;
    std::ostringstream out_;
    std::ostringstream err_;
    engine::ScriptRunner runner_;
};

// The expected time line adds up as 2 frames, 2 for the tap, 1 for the back key and 90 for 1.5 s,
// or 95 in all; the pause event takes none. 95 / 60 gives 1.583 s of game time, and the clock
// command adds 3600 s to real time only.
TEST_F(ScriptRunnerTest, SmallScenario) {
    // Also covers a Windows line ending, a comment after a command and a blank line, none of which
    // may cause an error.
    const char* script =
        "# a player taps, presses back, leaves and comes back an hour later\r\n"
        "frames 2   # let everything start\n"
        "\n"
        "tap Canvas/Ok\n"
        "log\n"
        "pref Ok_clicks\n"
        "pref missing\n"
        "key back\n"
        "event pause\n"
        "log\n"
        "seconds 1.5\n"
        "clock +3600\n"
        "time\n"
        "tap Canvas/Behind\n"
        "log\n";
    EXPECT_TRUE(runner_.Run(script));
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(out_.str(),
              "[info] Ok clicked\n"
              "Ok_clicks=1\n"
              "missing=\n"
              "[info] back pressed\n"
              "[info] paused\n"
              "frame=95 game=1.583 real=3601.583\n"
              "[warning] tap Canvas/Behind: the touch went to Canvas/Other on top\n"
              "[info] Other clicked\n");
    // The tap aimed at Behind was counted for the button on top, not for Behind itself.
    EXPECT_EQ(prefs_.GetInt("Behind_clicks"), 0);
}

TEST_F(ScriptRunnerTest, RepeatRunsALineAgainAndLogPicksLinesByText) {
    // Repeats nest by multiplying, so 2 times 3 runs six frames. A count of 0 never runs its
    // command, which is why the missing node goes unreported.
    EXPECT_TRUE(
        runner_.Run("repeat 3 tap Canvas/Ok\n"
                    "pref Ok_clicks\n"
                    "key back\n"
                    "log clicked\n"
                    "log\n"  // the back key's line was passed over by the filtered log
                    "repeat 2 repeat 3 frames 1\n"
                    "repeat 0 tap Canvas/Missing\n"));
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(out_.str(),
              "Ok_clicks=3\n"
              "[info] Ok clicked\n"
              "[info] Ok clicked\n"
              "[info] Ok clicked\n");
    // Three taps of two frames each, the back key's frame, then six frames.
    EXPECT_EQ(Frame(), 3 * 2 + 1 + 6);
}

// The bad line stands between two good ones. Frame 0 at the end shows that the whole script is
// checked before its first command runs, and the commands inside a repeat are checked with it.
TEST_F(ScriptRunnerTest, MalformedLinesStopBeforeAnythingRuns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"frames", "frames needs a whole number of frames, not ''"},
        {"frames -1", "frames needs a whole number of frames, not '-1'"},
        {"frames 1.5", "frames needs a whole number of frames, not '1.5'"},
        {"frames ten", "frames needs a whole number of frames, not 'ten'"},
        {"seconds abc", "seconds needs a number of seconds, not 'abc'"},
        {"seconds -2", "seconds needs a number of seconds, not '-2'"},
        {"clock 5", "clock needs +SECONDS, not '5'"},
        {"clock +", "clock needs +SECONDS, not '+'"},
        {"tap", "tap needs a scene path"},
        {"key home", "key knows only 'back', not 'home'"},
        {"event sleep", "event needs pause, resume, focus-lost, focus-gained or quit, not 'sleep'"},
        {"pref", "pref needs a key"},
        {"repeat", "repeat needs a count and a command, not ''"},
        {"repeat 3", "repeat needs a count and a command, not '3'"},
        {"repeat x tap Canvas/Ok", "repeat needs a count and a command, not 'x tap Canvas/Ok'"},
        {"repeat 2 frames x", "frames needs a whole number of frames, not 'x'"},
        {"repeat 2 jump", "unknown command 'jump'"},
        {"jump 3", "unknown command 'jump'"},
    };
    for (const auto& [line, message] : cases) {
        // The stream is shared by all cases, so the previous message has to be cleared for an
        // exact comparison.
        err_.str("");
        EXPECT_FALSE(runner_.Run("frames 1\n" + line + "\nframes 1\n")) << line;
        // Script lines count from 1, so the bad line in the middle is number 2.
        EXPECT_EQ(err_.str(), "script:2: " + message + "\n");
    }
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(out_.str(), "");
}

// These lines are well formed; what is wrong with them shows only against the live scene or inside
// the command.
TEST_F(ScriptRunnerTest, RunTimeErrorsStopTheRun) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap Canvas/Missing", "tap: no node at 'Canvas/Missing'"},
        {"tap Canvas/Hidden", "tap: 'Canvas/Hidden' is not active"},
        {"tap Canvas/Covered", "tap: nothing clickable at the centre of 'Canvas/Covered'"},
        {"tap Label", "tap: 'Label' has no screen rect"},
        {"time now", "time takes no arguments"},
        {"repeat 2 tap Canvas/Missing", "tap: no node at 'Canvas/Missing'"},
    };
    for (const auto& [line, message] : cases) {
        err_.str("");
        EXPECT_FALSE(runner_.Run(line + "\nframes 5\n")) << line;
        EXPECT_EQ(err_.str(), "script:1: " + message + "\n");
    }
    // Neither the failed commands nor the "frames 5" after them may advance the engine, and a
    // failing repeat reports its error just once.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(prefs_.GetInt("Covered_clicks"), 0);

    // The seconds command waits for game time to pass, which at scale 0 would never happen, so it
    // reports an error instead of looping.
    Engine().Clock().SetTimeScale(0.0);
    err_.str("");
    EXPECT_FALSE(runner_.Run("seconds 1\n"));
    EXPECT_EQ(err_.str(), "script:1: seconds: game time stands still (time scale 0)\n");
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptWithSuccess) {
    EXPECT_TRUE(runner_.Run("frames 3\nevent quit\nframes 5\nlog\n"));
    EXPECT_TRUE(runner_.StoppedByQuit());
    // The five frames after the quit do not run, and neither does the log command. That is why the
    // quit line is looked up in the engine's own log while the output stays empty.
    EXPECT_EQ(Frame(), 3);
    EXPECT_TRUE(Engine().Log().Contains("quit"));
    EXPECT_EQ(out_.str(), "");
}

// The limit cuts into the third command: 4 frames and 2 for the tap leave 4 of the 100. Reaching
// it counts as success, but the pref line is never run, so nothing is printed.
TEST_F(ScriptRunnerTest, FrameLimitEndsTheRun) {
    engine::HeadlessOptions options;
    options.max_frames = 10;
    options.script = "frames 4\ntap Canvas/Ok\nframes 100\npref Ok_clicks\n";
    EXPECT_EQ(engine::RunHeadless(runner_, options), 0);
    EXPECT_TRUE(runner_.StoppedByFrameLimit());
    EXPECT_EQ(Frame(), 10);
    EXPECT_EQ(prefs_.GetInt("Ok_clicks"), 1);
    EXPECT_EQ(out_.str(), "");

    // The limit counts the engine's frames in total, not per run: from frame 10 this allows five
    // more.
    options.max_frames = 15;
    options.script.reset();  // no script: frames until the limit
    EXPECT_EQ(engine::RunHeadless(runner_, options), 0);
    EXPECT_EQ(Frame(), 15);

    options.script = "frames x\n";
    // A malformed script gives exit code 1 even though the frame limit is already used up.
    EXPECT_EQ(engine::RunHeadless(runner_, options), 1);
}

TEST(ScriptFile, UnreadableFileIsAClearError) {
    std::string text;
    std::string error;
    EXPECT_FALSE(engine::ReadScriptFile("/nonexistent/scenario.txt", text, error));
    EXPECT_EQ(error, "cannot read the script /nonexistent/scenario.txt");
    // Reads this very source file, where the name of this test is certain to appear.
    EXPECT_TRUE(
        engine::ReadScriptFile(std::string(STARHOLD_TESTS_DIR) + "/script_runner_test.cpp", text, error));
    EXPECT_NE(text.find("UnreadableFileIsAClearError"), std::string::npos);
}

}  // namespace
}  // namespace engine_test
