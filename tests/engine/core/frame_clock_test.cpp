// Frame clock: game and real time per frame, the fixed-step accumulator, time scale and real-time jumps.
#include "engine/core/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Drives FrameClock mostly from a virtual source, where each BeginFrame adds a fixed frame length
// and results do not depend on the machine's speed; the last test takes the steady real-time
// source instead. StepsPerFrame runs the loop the clock expects: BeginFrame once, then
// BeginFixedStep until it returns false. The step counts reveal how much time the accumulator
// carries from frame to frame.
constexpr double kFrame = 1.0 / 60.0;

std::vector<int> StepsPerFrame(FrameClock& clock, int frames) {
    std::vector<int> steps;
    for (int i = 0; i < frames; ++i) {
        clock.BeginFrame();
        int count = 0;
        while (clock.BeginFixedStep()) {
            // Inside a fixed step DeltaTime reports the step's length, not the frame's.
            EXPECT_DOUBLE_EQ(clock.DeltaTime(), clock.FixedDeltaTime());
            ++count;
        }
        steps.push_back(count);
    }
    return steps;
}

TEST(FrameClock, VirtualFramesAdvanceGameAndRealTimeByOneFrame) {
    auto clock = FrameClock::MakeVirtual();
    for (int i = 0; i < 600; ++i) {
        clock->BeginFrame();
    }
    EXPECT_EQ(clock->FrameCount(), 600);
    EXPECT_NEAR(clock->Time(), 10.0, 1e-9);
    EXPECT_NEAR(clock->RealTimeSinceStartup(), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(clock->DeltaTime(), kFrame);
    EXPECT_DOUBLE_EQ(clock->FixedDeltaTime(), 0.02);
}

// With steps of 0.02 s, a frame of 1/60 s leaves 0.0167 s waiting and runs no step; the second
// brings the total to 0.0333 s and runs one.
struct FixedStepCase {
    double frame_seconds;
    double time_scale;
    std::vector<int> steps;  // fixed steps in each of the first frames
};

TEST(FrameClock, FixedStepsPerFrameFollowTheAccumulator) {
    const std::vector<FixedStepCase> cases = {
        {kFrame, 1.0, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},  // 5 steps per 0.1 s, never early or late
        {0.04, 1.0, {2, 2, 2}},
        {0.01, 1.0, {0, 1, 0, 1}},
        {kFrame, 2.0, {1, 2, 2, 1, 2, 2}},
        {kFrame, 0.0, {0, 0, 0}},
    };
    for (const FixedStepCase& c : cases) {
        auto clock = FrameClock::MakeVirtual(c.frame_seconds);
        clock->SetTimeScale(c.time_scale);
        EXPECT_EQ(StepsPerFrame(*clock, static_cast<int>(c.steps.size())), c.steps)
            << "frame " << c.frame_seconds << " s, scale " << c.time_scale;
    }
}

TEST(FrameClock, StepCapDropsTheBacklogInsteadOfOwingIt) {
    auto clock = FrameClock::MakeVirtual(0.1);
    clock->SetMaxFixedStepsPerFrame(3);
    // Each 0.1 s frame is due 5 steps but may run 3. Were the 2 left over owed, the frames after
    // the cap rises to 10 would run more than 5.
    EXPECT_EQ(StepsPerFrame(*clock, 4), (std::vector<int>{3, 3, 3, 3}));
    clock->SetMaxFixedStepsPerFrame(10);
    EXPECT_EQ(StepsPerFrame(*clock, 2), (std::vector<int>{5, 5}));
}

TEST(FrameClock, TimeScaleScalesGameTimeOnly) {
    auto clock = FrameClock::MakeVirtual();
    clock->SetTimeScale(0.5);
    for (int i = 0; i < 60; ++i) {
        clock->BeginFrame();
    }
    EXPECT_NEAR(clock->Time(), 0.5, 1e-9);
    EXPECT_NEAR(clock->DeltaTime(), kFrame / 2, 1e-12);
    EXPECT_NEAR(clock->RealTimeSinceStartup(), 1.0, 1e-9);
    // Negative scales are clamped to 0, so game time never runs backwards.
    clock->SetTimeScale(-3.0);
    EXPECT_EQ(clock->TimeScale(), 0.0);
}

TEST(FrameClock, RealTimeJumpLeavesGameTimeAndFrameDurationAlone) {
    auto clock = FrameClock::MakeVirtual();
    EXPECT_EQ(StepsPerFrame(*clock, 1), (std::vector<int>{0}));
    clock->JumpRealTime(3600.0);
    EXPECT_NEAR(clock->RealTimeSinceStartup(), 3600.0 + kFrame, 1e-9);
    // The first frame left 1/60 s in the accumulator, so each of these two reaches one more step;
    // the hour adds none.
    EXPECT_EQ(StepsPerFrame(*clock, 2), (std::vector<int>{1, 1}));  // no fixed-step flood after the jump
    EXPECT_NEAR(clock->Time(), 3 * kFrame, 1e-12);
    EXPECT_DOUBLE_EQ(clock->DeltaTime(), kFrame);

    // Both times can be set independently of each other.
    clock->SetGameTime(100.0);
    clock->SetRealTime(50.0);
    EXPECT_DOUBLE_EQ(clock->Time(), 100.0);
    EXPECT_DOUBLE_EQ(clock->RealTimeSinceStartup(), 50.0);
}

TEST(FrameClock, SteadySourceJumpIsNotAFrame) {
    SteadyTimeSource source;
    source.AdvanceFrame();
    source.JumpRealTime(1000.0);
    EXPECT_GE(source.RealSeconds(), 1000.0);
    // The 1000 s jump shows in RealSeconds but must not come back as the length of the next frame.
    EXPECT_LT(source.AdvanceFrame(), 1.0);
    // A frame after a real stall is capped.
    source.JumpRealTime(-5.0);
    // Even a jump backwards must not give a negative frame length.
    EXPECT_GE(source.AdvanceFrame(), 0.0);
}

}  // namespace
}  // namespace engine
