// Frame tasks: how they end (stop, owner destroyed, scene load, exceptions) and waiting for other tasks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/services.h"

namespace engine_test {
namespace {

// Waits frame after frame until it dies; `steps` counts its resumptions.
platform::Task Forever(bool* destroyed, int* steps) {
    // The guard is a local of the coroutine, so it is destroyed together with the coroutine frame.
    // The loop has no exit of its own, which means a set flag proves that the task was ended from
    // outside.
    DestroyedFlag guard(destroyed);
    for (;;) {
        co_await platform::NextFrame();
        // Counted after the wait, so running up to the first wait inside Start adds nothing: three
        // frames give exactly 3 steps.
        ++*steps;
    }
}

// With frames at 0 the loop is skipped and the throw happens before any wait, while Start is still
// running the task.
platform::Task ThrowAfter(int frames, bool* destroyed) {
    DestroyedFlag guard(destroyed);
    for (int i = 0; i < frames; ++i) {
        co_await platform::NextFrame();
    }
    throw std::runtime_error("boom");
}

// The name is taken by value because a coroutine keeps its parameters in its own frame; a
// reference to a temporary would dangle after the first wait. The events vector is held by pointer
// and must outlive the task.
platform::Task WaitFrames(int frames, std::vector<std::string>* events, std::string name) {
    for (int i = 0; i < frames; ++i) {
        co_await platform::NextFrame();
    }
    events->push_back(name + " done");
}

platform::Task AwaitHandle(platform::TaskHandle other, std::vector<std::string>* events) {
    co_await other;
    events->push_back("joined at frame " + std::to_string(platform::Current().clock->FrameCount()));
}

platform::Task Parent(std::vector<std::string>* events, int child_frames, bool* destroyed) {
    DestroyedFlag guard(destroyed);
    events->push_back("parent begins");
    // Awaiting a Task, not a handle, runs it as a subtask of this one: the parent goes on only
    // when the child has ended, and stopping the parent takes the child along.
    co_await WaitFrames(child_frames, events, "child");
    events->push_back("parent resumes at frame " + std::to_string(platform::Current().clock->FrameCount()));
}

class TaskLife : public EngineTest {};

TEST_F(TaskLife, StopEndsTheTaskAndDestroysItsLocals) {
    bool destroyed = false;
    int steps = 0;
    const platform::TaskHandle handle = Tasks().Start(Forever(&destroyed, &steps));
    Frames(3);
    EXPECT_TRUE(Tasks().IsRunning(handle));
    Tasks().Stop(handle);
    // Checked with no frame in between: Stop destroys a waiting task before it returns, not at the
    // end of the frame.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(Tasks().IsRunning(handle));
    Frames(2);
    EXPECT_EQ(steps, 3);
    Tasks().Stop(handle);                     // ended: ignored
    Tasks().Stop(platform::TaskHandle{999});  // unknown: ignored
}

platform::Task StopSelf(std::vector<std::string>* events) {
    events->push_back("before stop");
    // The task cannot know its own handle while Start is still running it, so the id is written
    // out. That holds because this is the first task of a fresh engine, which the test asserts.
    platform::Current().tasks->Stop(platform::TaskHandle{1});
    events->push_back("after stop, before the wait");
    co_await platform::NextFrame();
    events->push_back("never");
}

TEST_F(TaskLife, TaskStoppingItselfEndsAtItsNextWait) {
    std::vector<std::string> events;
    const platform::TaskHandle handle = Tasks().Start(StopSelf(&events));
    ASSERT_EQ(handle.id, 1U);
    // Start ran the body up to its first wait, and the pending stop took effect there, so the
    // handle is already dead when Start returns.
    EXPECT_FALSE(Tasks().IsRunning(handle));
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"before stop", "after stop, before the wait"}));
    EXPECT_EQ(Tasks().RunningCount(), 0U);
}

TEST_F(TaskLife, TaskDiesWithItsOwnerAtTheEndOfTheFrame) {
    bool destroyed = false;
    int steps = 0;
    platform::Node& owner = AddNode("owner");
    auto& killer = AddNode("killer").AddComponent<Recorder>();
    const platform::TaskHandle handle = Tasks().Start(Forever(&destroyed, &steps), &owner);
    // The callback destroys the owner from inside a frame's Update, before that frame's tasks have
    // been resumed. This separates the moment a node is marked from the moment its tasks end.
    killer.on_update = [&] {
        if (platform::Current().clock->FrameCount() == 2) {
            owner.Destroy();
        }
    };
    Frames(1);
    EXPECT_EQ(steps, 1);
    Frames(1);
    // Destroyed in frame 2's Update: the task still ran that frame, then died with the node.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(Tasks().IsRunning(handle));
}

TEST_F(TaskLife, TaskStartedOnADestroyedNodeDiesWithIt) {
    platform::Node& owner = AddNode("owner");
    // Taken while the node is still alive. The weak pointer expires when the node is really
    // removed, so it shows that without touching the node reference, which dangles by then.
    const std::weak_ptr<void> token = owner.LifeToken();
    owner.Destroy();
    bool destroyed = false;
    int steps = 0;
    // Marked but not yet removed: the task starts and dies at the end of the frame.
    const platform::TaskHandle handle = Tasks().Start(Forever(&destroyed, &steps), &owner);
    EXPECT_TRUE(Tasks().IsRunning(handle));
    Frames(1);
    EXPECT_TRUE(token.expired());
    EXPECT_FALSE(Tasks().IsRunning(handle));
    EXPECT_TRUE(destroyed);
}

TEST_F(TaskLife, SceneLoadEndsUnownedAndSceneOwnedTasksOnly) {
    bool unowned_gone = false;
    bool scene_owned_gone = false;
    bool persistent_gone = false;
    // One counter for each task, as all three run at once; only the persistent one's count is
    // checked.
    int steps[3] = {};
    platform::Node& scene_node = AddNode("scene object");
    platform::Node& keeper = AddNode("keeper");
    Scenes().MakePersistent(keeper);
    const auto unowned = Tasks().Start(Forever(&unowned_gone, &steps[0]));
    const auto scene_owned = Tasks().Start(Forever(&scene_owned_gone, &steps[1]), &scene_node);
    const auto persistent = Tasks().Start(Forever(&persistent_gone, &steps[2]), &keeper);
    Frames(2);
    Scenes().LoadScene(1);
    EXPECT_TRUE(Tasks().IsRunning(unowned));  // the load waits for the end of the frame
    Frames(1);
    EXPECT_TRUE(unowned_gone);
    EXPECT_TRUE(scene_owned_gone);
    EXPECT_FALSE(persistent_gone);
    EXPECT_FALSE(Tasks().IsRunning(unowned));
    EXPECT_FALSE(Tasks().IsRunning(scene_owned));
    EXPECT_TRUE(Tasks().IsRunning(persistent));
    Frames(2);
    // The persistent task was resumed in each of the 2 + 1 + 2 frames, including the one that
    // ended with the scene load.
    EXPECT_EQ(steps[2], 5);
    Tasks().Stop(persistent);  // its flag lives on this test's stack, which the engine outlives
    EXPECT_TRUE(persistent_gone);
}

TEST_F(TaskLife, TasksStartedByTheNewSceneSurviveItsLoad) {
    bool destroyed = false;
    int steps = 0;
    platform::TaskHandle handle;
    // The scene callback runs during the load at the end of frame 1, after that frame's tasks have
    // been resumed. The new task therefore steps in frames 2 and 3 only, which gives 2.
    Scenes().RegisterScene(1, [&](platform::Node&) { handle = Tasks().Start(Forever(&destroyed, &steps)); });
    Scenes().LoadScene(1);
    Frames(3);
    EXPECT_TRUE(Tasks().IsRunning(handle));
    EXPECT_EQ(steps, 2);
}

TEST_F(TaskLife, ExceptionIsLoggedAndEndsThatTaskOnly) {
    bool thrower_gone = false;
    bool other_gone = false;
    int steps = 0;
    const auto thrower = Tasks().Start(ThrowAfter(2, &thrower_gone));
    const auto other = Tasks().Start(Forever(&other_gone, &steps));
    // The thrower fails in frame 2. The other task still counts all 4 frames, so the exception
    // neither left the frame loop nor cost its neighbour a step.
    Frames(4);
    EXPECT_FALSE(Tasks().IsRunning(thrower));
    EXPECT_TRUE(thrower_gone);
    EXPECT_TRUE(Tasks().IsRunning(other));
    EXPECT_EQ(steps, 4);
    // Fatal on purpose: the next lines index the first log entry, which must exist.
    ASSERT_EQ(Engine().Log().Lines().size(), 1U);
    EXPECT_EQ(Engine().Log().Lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(Engine().Log().Lines()[0].text, "A frame task failed: boom");

    // Before its first wait (inside Start) and inside a wait condition.
    bool early_gone = false;
    EXPECT_FALSE(Tasks().IsRunning(Tasks().Start(ThrowAfter(0, &early_gone))));
    EXPECT_TRUE(early_gone);
    // The flag is passed as a parameter instead of being captured. Captures live in the lambda
    // object, a temporary that is gone after this statement, while parameters are copied into the
    // coroutine frame and last as long as the task.
    const auto condition = Tasks().Start([](bool* gone) -> platform::Task {
        DestroyedFlag guard(gone);
        co_await platform::WaitUntil([]() -> bool { throw std::logic_error("bad condition"); });
    }(&early_gone));
    Frames(1);
    EXPECT_FALSE(Tasks().IsRunning(condition));
    EXPECT_TRUE(Engine().Log().Contains("A frame task's wait condition failed: bad condition"));
    EXPECT_TRUE(Tasks().IsRunning(other));
}

TEST_F(TaskLife, AwaitingAHandleResumesWhenThatTaskEnds) {
    std::vector<std::string> events;
    const auto worker = Tasks().Start(WaitFrames(3, &events, "worker"));
    Tasks().Start(AwaitHandle(worker, &events));
    Tasks().Start(AwaitHandle(platform::TaskHandle{12345}, &events));  // not running: at once
    // The worker ends in frame 3 and its waiter resumes in that same frame, not one later. The
    // fourth frame would reveal a late or repeated resumption.
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"joined at frame 0", "worker done", "joined at frame 3"}));

    // A stopped task releases its waiters too (in the next task phase).
    events.clear();
    bool destroyed = false;
    int steps = 0;
    const auto endless = Tasks().Start(Forever(&destroyed, &steps));
    Tasks().Start(AwaitHandle(endless, &events));
    Frames(1);
    Tasks().Stop(endless);
    EXPECT_TRUE(events.empty());
    Frames(1);
    // Four frames ran above and one before the stop, so the waiter is released in frame 6. Stop
    // itself resumed nobody, as the empty list after it shows.
    EXPECT_EQ(events, (std::vector<std::string>{"joined at frame 6"}));
}

TEST_F(TaskLife, SubtaskRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> events;
    bool destroyed = false;
    Tasks().Start(Parent(&events, 2, &destroyed));
    Tasks().Start(Parent(&events, 0, &destroyed));  // a subtask without waits: no frame passes
    Frames(3);
    // Start runs each parent at once, so both begin before any frame. The second parent's child
    // has no waits and ends inside Start, at frame 0; the first parent's child needs two frames,
    // and its parent resumes in the same frame as the child ends.
    EXPECT_EQ(events, (std::vector<std::string>{"parent begins", "parent begins", "child done",
                                                "parent resumes at frame 0", "child done",
                                                "parent resumes at frame 2"}));
    EXPECT_EQ(Tasks().RunningCount(), 0U);
}

TEST_F(TaskLife, StoppingTheParentStopsItsSubtask) {
    std::vector<std::string> events;
    bool destroyed = false;
    const auto parent = Tasks().Start(Parent(&events, 5, &destroyed));
    // A subtask counts as a task of its own, so one Start gives two running tasks here.
    EXPECT_EQ(Tasks().RunningCount(), 2U);
    Frames(1);
    Tasks().Stop(parent);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Tasks().RunningCount(), 0U);
    // The child needed five frames, so six are enough for a surviving child or parent to give
    // itself away with an event.
    Frames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"parent begins"}));
}

}  // namespace
}  // namespace engine_test
