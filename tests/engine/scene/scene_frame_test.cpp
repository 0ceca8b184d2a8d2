// Per-frame steps: order of the hooks, Start before the first Update, changes made during a step.
#include <algorithm>

#include "scene_fixture.h"

namespace scene_test {
namespace {

using platform::Node;

// Drives components through whole frames and compares the hooks they received, in order, with the
// expected sequence. All Recorders of a test write to one journal; Only picks out one tag's
// entries, keeps their order and strips the prefix, so "a:Start" becomes "Start" for tag "a".
// Journals are often cleared between frames, so that each check sees just the step under test.
std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& tag) {
    std::vector<std::string> out;
    for (const std::string& entry : journal) {
        if (entry.rfind(tag + ":", 0) == 0) {
            out.push_back(entry.substr(tag.size() + 1));
        }
    }
    return out;
}

TEST_F(SceneTest, HooksRunInFrameOrderAndStartPrecedesTheFirstUpdate) {
    std::vector<std::string> journal;
    Root().AddChild("A").AddComponent<Recorder>(&journal, "a");
    Frame(2);
    Frame(0);
    EXPECT_EQ(Only(journal, "a"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update",
                                                            "LateUpdate", "Update", "LateUpdate"}))
        << "no FixedUpdate before Start; a frame without fixed steps has none";
    journal.clear();
    Frame(2);
    EXPECT_EQ(Only(journal, "a"),
              (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(SceneTest, AComponentAddedDuringUpdateStartsInTheNextFrame) {
    std::vector<std::string> journal;
    Node& spawner = Root().AddChild("Spawner");
    auto& recorder = spawner.AddComponent<Recorder>(&journal, "spawner");
    // Clears itself after the first call, so that one frame adds one node and the second Frame()
    // adds none.
    recorder.on_update = [&journal](Recorder& self) {
        self.GetNode().AddChild("Spawned").AddComponent<Recorder>(&journal, "spawned");
        self.on_update = nullptr;
    };
    // RunStart has already passed when RunUpdate adds the node, so the new component wakes at once
    // but gets neither Start nor Update, nor the LateUpdate of the same frame.
    Frame();
    EXPECT_EQ(Only(journal, "spawned"), (std::vector<std::string>{"Awake", "OnEnable"}));
    journal.clear();
    Frame();
    EXPECT_EQ(Only(journal, "spawned"), (std::vector<std::string>{"Start", "Update", "LateUpdate"}));
}

TEST_F(SceneTest, StepsSkipWhatAnEarlierComponentSwitchedOffOrDestroyedInTheSameStep) {
    std::vector<std::string> journal;
    Node& first = Root().AddChild("First");
    Node& second = Root().AddChild("Second");
    Node& third = Root().AddChild("Third");
    Node& fourth = Root().AddChild("Fourth");
    first.AddComponent<Recorder>(&journal, "first");
    second.AddComponent<Recorder>(&journal, "second");
    third.AddComponent<Recorder>(&journal, "third");
    auto& disabled = fourth.AddComponent<Recorder>(&journal, "fourth");
    Frame();
    // Done before the journal is cleared, so the OnDisable it causes does not count against the
    // empty list expected for "fourth".
    disabled.SetEnabled(false);
    journal.clear();

    first.GetComponent<Recorder>()->on_update = [&second, &third](Recorder&) {
        second.Destroy();
        third.SetActive(false);
    };
    // No fixed steps here: they would run before the callback and give "second" and "third" a
    // FixedUpdate entry each. The flush at the end of the frame is what adds OnDestroy for
    // "second".
    Frame(0);
    EXPECT_EQ(Only(journal, "second"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(Only(journal, "third"), (std::vector<std::string>{"OnDisable"}));
    EXPECT_TRUE(Only(journal, "fourth").empty());
    EXPECT_EQ(scenes_.FindByName("Second"), nullptr);
}

TEST_F(SceneTest, ApplicationEventsReachLiveComponents) {
    std::vector<std::string> journal;
    Root().AddChild("On").AddComponent<Recorder>(&journal, "on");
    Root().AddChild("Off").AddComponent<Recorder>(&journal, "off").SetEnabled(false);
    journal.clear();
    for (platform::AppEvent event :
         {platform::AppEvent::Pause, platform::AppEvent::Resume, platform::AppEvent::FocusLost,
          platform::AppEvent::FocusGained, platform::AppEvent::Quit}) {
        // Pause and Resume share one hook, as do the two focus events; the bool passed tells them
        // apart in the journal.
        scenes_.DeliverAppEvent(event);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"on:Pause", "on:Resume", "on:FocusLost", "on:FocusGained",
                                                 "on:Quit"}));
}

}  // namespace
}  // namespace scene_test
