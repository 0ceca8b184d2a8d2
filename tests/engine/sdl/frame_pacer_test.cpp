// Frame pacing: display pace with and without a swap that waits, the quiet pace of a picture that stands
// still, idle pace, the focus and input graces.
#include <gtest/gtest.h>

#include "engine/sdl/frame_pacer.h"

namespace {

using engine::FramePace;
using engine::FramePacer;
using engine::WindowActivity;
using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

TEST(FramePacer, PaceFollowsWhatThePlayerCanSeeAndDoes) {
    // One fixed moment serves for all the ages below, so no case depends on how long the test
    // takes.
    const Clock::time_point now = Clock::now();
    const Clock::time_point long_ago = now - milliseconds(5000);
    // `drawn` is kept apart from `pace` because the two can differ: a visible window that lost its
    // focus a while ago runs at the idle pace but is still drawn.
    struct Case {
        const char* name;
        WindowActivity activity;
        bool swapped;
        FramePace pace;
        bool drawn;
    };
    // The activities are filled by position: visible, minimised, focused, when the focus was lost,
    // when input last came, and a count. Swapped flags would still compile, so a change to the
    // struct's order must be followed here. Input is long ago except in the case about it, as
    // recent input alone keeps the display pace.
    const Case cases[] = {
        {"visible, focused, a new picture",
         {true, false, true, {}, long_ago, 0},
         true,
         FramePace::Display,
         true},
        {"visible, focused, picture still",
         {true, false, true, {}, long_ago, 0},
         false,
         FramePace::Quiet,
         true},
        {"picture still, input a moment ago",
         {true, false, true, {}, now - milliseconds(100), 0},
         false,
         FramePace::Display,
         true},
        {"hidden", {false, false, true, {}, long_ago, 0}, false, FramePace::Idle, false},
        {"minimised", {true, true, true, {}, long_ago, 0}, false, FramePace::Idle, false},
        {"focus lost a moment ago",
         {true, false, false, now - milliseconds(100), long_ago, 0},
         true,
         FramePace::Display,
         true},
        {"focus lost a while ago",
         {true, false, false, now - milliseconds(2000), long_ago, 0},
         true,
         FramePace::Idle,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramePacer::PaceOf(c.activity, now, c.swapped), c.pace);
        // IsIdle must agree with PaceOf in each case, and Quiet does not count as idle.
        EXPECT_EQ(FramePacer::IsIdle(c.activity, now), c.pace == FramePace::Idle);
        EXPECT_EQ(FramePacer::ShouldDraw(c.activity), c.drawn);
    }
}

TEST(FramePacer, SpacesFramesByTheRefreshUnlessASwapWaits) {
    const Clock::time_point start = Clock::now();
    const auto after = [&](int ms) { return start + milliseconds(ms); };
    FramePacer without_vsync(50.0, false);  // 20 ms a frame
    // At 50 Hz a frame lasts 1000 / 50 = 20 ms, counted from its start. Work done after 5 ms waits
    // until 20, while work done after 30 has missed its slot and the next frame starts at once
    // instead of at 40. Quiet and Idle stretch the spacing to 50 and 100 ms.
    EXPECT_EQ(without_vsync.NextFrameStart(start, after(5), FramePace::Display, true), after(20));
    EXPECT_EQ(without_vsync.NextFrameStart(start, after(30), FramePace::Display, true), after(30));
    EXPECT_EQ(without_vsync.NextFrameStart(start, after(5), FramePace::Quiet, false), after(50));
    EXPECT_EQ(without_vsync.NextFrameStart(start, after(5), FramePace::Idle, false), after(100));

    FramePacer with_vsync(50.0, true);
    EXPECT_EQ(with_vsync.NextFrameStart(start, after(20), FramePace::Display, true), after(20));
    // A frame that swapped nothing did not wait for the display: the clock spaces it.
    EXPECT_EQ(with_vsync.NextFrameStart(start, after(2), FramePace::Display, false), after(20));
    EXPECT_EQ(with_vsync.NextFrameStart(start, after(2), FramePace::Quiet, false), after(50));
    // The idle spacing holds even after a swap that waited.
    EXPECT_EQ(with_vsync.NextFrameStart(start, after(20), FramePace::Idle, true), after(100));
}

TEST(FramePacer, StopsTrustingASwapThatNeverWaits) {
    const Clock::time_point start = Clock::now();
    FramePacer waits(50.0, true);
    FramePacer spins(50.0, true);
    for (int i = 0; i < FramePacer::kVsyncProbeFrames; ++i) {
        // Every fourth frame is quick, the others take the full 20 ms, so a few early returns must
        // not cost the swap its trust. `spins` is quick each time.
        waits.NextFrameStart(start, start + milliseconds(i % 4 == 0 ? 2 : 20), FramePace::Display, true);
        spins.NextFrameStart(start, start + milliseconds(1), FramePace::Display, true);
        // Frames that swapped nothing are quick without telling anything about the swap.
        waits.NextFrameStart(start, start + milliseconds(1), FramePace::Display, false);
    }
    EXPECT_TRUE(waits.TrustsVsync());
    EXPECT_FALSE(spins.TrustsVsync());
    // With the trust gone the clock spaces the frames again: the next one starts at 20 ms, not at
    // 1 ms when the work was done.
    EXPECT_EQ(spins.NextFrameStart(start, start + milliseconds(1), FramePace::Display, true),
              start + milliseconds(20));
}

}  // namespace
