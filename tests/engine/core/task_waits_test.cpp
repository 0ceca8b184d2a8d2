// Frame tasks: each kind of wait resumes in exactly the frame it should, counted on the virtual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_fixture.h"
#include "platform/clock.h"
#include "platform/services.h"

namespace engine_test {
namespace {

// Starts tasks that await one kind of wait several times and compares the frames in which they
// resumed with lists worked out by hand. Repeat records the frame number after each wait, and the
// tests advance the engine with Frames, so the results depend on counted frames, not on the speed
// of the machine. The expected lists rest on frames of 1/60 s, or 0.04 s in the two-step fixture,
// against fixed steps of 0.02 s.
int64_t FrameNow() {
    return platform::Current().clock->FrameCount();
}

// Awaits `wait` `times` times, noting the frame of every resumption.
template <class W>
platform::Task Repeat(W wait, int times, std::vector<int64_t>* resumed) {
    for (int i = 0; i < times; ++i) {
        // Each round awaits a fresh copy, so a timed wait is measured anew from the last
        // resumption: two waits of 0.5 s resume in frames 30 and 60.
        co_await W(wait);
        resumed->push_back(FrameNow());
    }
}

class TaskWaits : public EngineTest {};

struct WaitCase {
    const char* name;
    std::function<platform::Task(std::vector<int64_t>*)> make;
    std::vector<int64_t> frames;  // frames in which the task resumed, started between frames 0 and 1
};

TEST_F(TaskWaits, EachKindResumesInItsFrame) {
    bool flag = false;
    // The fixed-step list follows from frame n ending at n/60 s. Frame 2 (0.033 s) passes the step
    // at 0.02, frame 6 reaches the one at 0.10, frame 7 (0.117 s) passes none, and frame 8 (0.133
    // s) passes the one at 0.12.
    const std::vector<WaitCase> cases = {
        {"NextFrame", [](auto* r) { return Repeat(platform::NextFrame(), 3, r); }, {1, 2, 3}},
        {"EndOfFrame", [](auto* r) { return Repeat(platform::EndOfFrame(), 3, r); }, {1, 2, 3}},
        // 1/60 s frames against 0.02 s steps: frame 1 has none, frame 7 has none.
        {"AfterFixedStep",
         [](auto* r) { return Repeat(platform::AfterFixedStep(), 6, r); },
         {2, 3, 4, 5, 6, 8}},
        {"WaitSeconds", [](auto* r) { return Repeat(platform::WaitSeconds(0.5), 2, r); }, {30, 60}},
        {"WaitSecondsZero", [](auto* r) { return Repeat(platform::WaitSeconds(0.0), 2, r); }, {1, 2}},
        {"WaitRealSeconds", [](auto* r) { return Repeat(platform::WaitRealSeconds(0.25), 2, r); }, {15, 30}},
        {"WaitUntilAlreadyTrue",
         [](auto* r) { return Repeat(platform::WaitUntil([] { return true; }), 2, r); },
         {1, 2}},
        {"WaitUntilFlag",
         [&flag](auto* r) { return Repeat(platform::WaitUntil([&flag] { return flag; }), 1, r); },
         {41}},
    };
    // Sized once before any task starts, because the tasks keep pointers to the elements and
    // growing the vector would move them.
    std::vector<std::vector<int64_t>> resumed(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        Tasks().Start(cases[i].make(&resumed[i]));
    }
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        // Set after the frame has run, so frame 40 still tested false and frame 41 is the first to
        // see true.
        flag = frame >= 40;  // set between frames 40 and 41
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(resumed[i], cases[i].frames) << cases[i].name;
    }
    EXPECT_EQ(Tasks().RunningCount(), 0U);
}

TEST_F(TaskWaits, WaitsStartedDuringUpdate) {
    std::vector<int64_t> next_frame;
    std::vector<int64_t> end_of_frame;
    std::vector<int64_t> until;
    std::vector<int64_t> fixed;
    auto& recorder = AddNode("starter").AddComponent<Recorder>();
    recorder.on_update = [&] {
        // Starts the tasks in the middle of frame 3, after its fixed step but before its end. That
        // is why the four kinds part ways: the end of frame 3 is still to come, while the others
        // must wait for frame 4.
        if (FrameNow() == 3) {
            Tasks().Start(Repeat(platform::NextFrame(), 1, &next_frame));
            Tasks().Start(Repeat(platform::EndOfFrame(), 1, &end_of_frame));
            Tasks().Start(Repeat(platform::WaitUntil([] { return true; }), 1, &until));
            Tasks().Start(Repeat(platform::AfterFixedStep(), 1, &fixed));
        }
    };
    Frames(10);
    EXPECT_EQ(next_frame, (std::vector<int64_t>{4}));
    EXPECT_EQ(end_of_frame, (std::vector<int64_t>{3}));  // the end of the same frame
    EXPECT_EQ(until, (std::vector<int64_t>{4}));         // first tested in the next frame
    EXPECT_EQ(fixed, (std::vector<int64_t>{4}));         // the next fixed step is in frame 4
}

class TaskWaitsTwoSteps : public EngineTest {
  protected:
    // Frames of 0.04 s hold two fixed steps of 0.02 s each.
    TaskWaitsTwoSteps() : EngineTest(0.04) {}
};

TEST_F(TaskWaitsTwoSteps, AfterFixedStepResumesOncePerStep) {
    std::vector<int64_t> resumed;
    Tasks().Start(Repeat(platform::AfterFixedStep(), 5, &resumed));
    Frames(3);
    // Three frames offer six steps and the task takes five, so frame 3 appears once.
    EXPECT_EQ(resumed, (std::vector<int64_t>{1, 1, 2, 2, 3}));
}

TEST_F(TaskWaits, FramesWithoutFixedStepsResumeNone) {
    std::vector<int64_t> resumed;
    Engine().Clock().SetTimeScale(0.0);
    Tasks().Start(Repeat(platform::AfterFixedStep(), 1, &resumed));
    Frames(20);
    EXPECT_TRUE(resumed.empty());
    Engine().Clock().SetTimeScale(1.0);
    Frames(2);
    // Twenty frames at scale 0 add no game time. Frame 21 brings it to 0.017 s, short of a step,
    // and frame 22 to 0.033 s, past the first one.
    EXPECT_EQ(resumed, (std::vector<int64_t>{22}));
}

TEST_F(TaskWaits, RealTimeJumpWakesRealWaitsOnly) {
    std::vector<int64_t> game;
    std::vector<int64_t> real;
    Tasks().Start(Repeat(platform::WaitSeconds(10.0), 1, &game));
    Tasks().Start(Repeat(platform::WaitRealSeconds(10.0), 1, &real));
    Frames(1);
    Engine().Clock().JumpRealTime(10.0);
    Frames(1);
    EXPECT_EQ(real, (std::vector<int64_t>{2}));
    EXPECT_TRUE(game.empty());
    Frames(600);
    // Ten game seconds are 600 frames counted from the start, so the jump of the real clock did
    // not shorten this wait.
    EXPECT_EQ(game, (std::vector<int64_t>{600}));
}

TEST_F(TaskWaits, TimedWaitsFollowTheTimeScale) {
    std::vector<int64_t> game;
    std::vector<int64_t> real;
    Engine().Clock().SetTimeScale(2.0);
    Tasks().Start(Repeat(platform::WaitSeconds(1.0), 1, &game));
    Tasks().Start(Repeat(platform::WaitRealSeconds(1.0), 1, &real));
    Frames(60);
    // At scale 2 each frame adds 1/30 s of game time, so one game second takes 30 frames, while
    // the real wait still takes 60.
    EXPECT_EQ(game, (std::vector<int64_t>{30}));
    EXPECT_EQ(real, (std::vector<int64_t>{60}));
}

}  // namespace
}  // namespace engine_test
