// The frame loop: the order of one frame's steps across components and tasks, and application events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "pending_http.h"

namespace engine_test {
namespace {

// Pins the order in which one engine frame does its work. Components, endless tasks, the fake HTTP
// client, the draw hook and a scene builder append to one shared list, which is then compared as a
// whole with the expected order. A first frame runs and the list is cleared before the measured
// one, so start-up entries stay out of the comparison.
template <class W>
platform::Task Note(W wait, std::vector<std::string>* events, std::string label) {
    for (;;) {
        // Awaits a fresh copy each round, so the original wait stays unused and can serve again.
        co_await W(wait);
        events->push_back(label);
    }
}

// The loop in Lingering never exits, so this destructor runs only when the task's frame itself is
// destroyed.
struct EndNote {
    std::vector<std::string>* events;
    ~EndNote() { events->push_back("unowned task ends"); }
};

platform::Task Lingering(std::vector<std::string>* events) {
    EndNote note{events};
    for (;;) {
        co_await platform::NextFrame();
    }
}

// Records only its destruction, which keeps the doomed node's updates out of the list. The list
// has to be set before the node is destroyed, as there is no null check.
class Farewell : public platform::ComponentOf<Farewell> {
  public:
    std::vector<std::string>* events = nullptr;
    void OnDestroy() override { events->push_back("OnDestroy " + GetNode().Name()); }
};

class FrameLoop : public EngineTest {
  protected:
    FrameLoop() : EngineTest(0.04) {}  // two fixed steps a frame
};

TEST_F(FrameLoop, OneFrameRunsItsStepsInOrder) {
    std::vector<std::string> events;
    PendingHttp http(Engine().Clock(), 0.0);
    http.events = &events;
    Engine().SetHttp(&http);
    auto& actor = AddNode("actor").AddComponent<Recorder>();
    actor.events = &events;
    platform::Node& doomed = AddNode("doomed");
    doomed.AddComponent<Farewell>().events = &events;
    Engine().SetDrawHook([&] { events.push_back("draw"); });
    // Registering index 1 again replaces the empty builder from the fixture.
    Scenes().RegisterScene(1, [&](platform::Node&) { events.push_back("build scene 1"); });
    Frames(1);  // the actor starts

    Tasks().Start(Note(platform::AfterFixedStep(), &events, "task AfterFixedStep"));
    Tasks().Start(Note(platform::NextFrame(), &events, "task NextFrame"));
    Tasks().Start(Note(platform::WaitUntil([] { return true; }), &events, "task WaitUntil"));
    Tasks().Start(Note(platform::EndOfFrame(), &events, "task EndOfFrame"));
    Tasks().Start(Lingering(&events));
    bool done = false;
    // Both requests are made in the middle of Update, yet take effect only after the end-of-frame
    // task: first the doomed node goes, then the old scene with its actor, then the tasks, and
    // only then is the new scene built.
    actor.on_update = [&] {
        if (!done) {
            done = true;
            doomed.Destroy();
            Scenes().LoadScene(1);
        }
    };
    Engine().QueueAppEvent(platform::AppEvent::Pause);
    events.clear();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "Pause",
                          "Poll",
                          "FixedUpdate",
                          "task AfterFixedStep",
                          "FixedUpdate",
                          "task AfterFixedStep",
                          "Update",
                          "task NextFrame",
                          "task WaitUntil",
                          "LateUpdate",
                          "draw",
                          "task EndOfFrame",
                          "OnDestroy doomed",
                          "OnDestroy actor",
                          "unowned task ends",
                          "build scene 1",
                      }));
    // Loading a scene ends even tasks that would loop forever.
    EXPECT_EQ(Tasks().RunningCount(), 0U);
    // The client is a local that dies before the fixture's engine, so it is taken out first.
    Engine().SetHttp(nullptr);
}

TEST_F(FrameLoop, AppEventsReachComponentsBeforeTheNextFrameAndQuitEndsTheLoop) {
    std::vector<std::string> events;
    auto& recorder = AddNode("listener").AddComponent<Recorder>();
    recorder.events = &events;
    Frames(1);
    events.clear();
    for (const platform::AppEvent event : {platform::AppEvent::Pause, platform::AppEvent::Resume,
                                           platform::AppEvent::FocusLost, platform::AppEvent::FocusGained}) {
        Engine().QueueAppEvent(event);
    }
    // One step delivers the whole queue in the order it was filled, ahead of the first fixed
    // update.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Pause", "Resume", "FocusLost", "FocusGained", "FixedUpdate",
                                                "FixedUpdate", "Update", "LateUpdate"}));

    events.clear();
    Engine().QueueAppEvent(platform::AppEvent::Quit);
    Engine().QueueAppEvent(platform::AppEvent::Pause);  // after quit: dropped
    const int64_t frames_before = Frame();
    EXPECT_FALSE(Engine().Step());
    // A second step after quitting must neither deliver Quit again nor run a frame, which the
    // unchanged frame count confirms.
    EXPECT_FALSE(Engine().Step());
    EXPECT_TRUE(Engine().QuitDelivered());
    EXPECT_EQ(events, (std::vector<std::string>{"Quit"}));
    EXPECT_EQ(Frame(), frames_before);
}

}  // namespace
}  // namespace engine_test
