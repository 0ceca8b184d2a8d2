// Frame pacing: display pace with and without a swap that waits, idle pace, the focus grace.
#include <gtest/gtest.h>

#include "engine/sdl/frame_pacer.h"

namespace {

using engine::FramePacer;
using engine::WindowActivity;
using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

TEST(FramePacer, IdleWhenHiddenMinimisedOrOutOfFocusForMoreThanAMoment) {
    const Clock::time_point now = Clock::now();
    struct Case {
        const char* name;
        WindowActivity activity;
        bool idle;
        bool drawn;
    };
    const Case cases[] = {
        {"visible and focused", {true, false, true, {}}, false, true},
        {"hidden", {false, false, true, {}}, true, false},
        {"minimised", {true, true, true, {}}, true, false},
        {"focus lost a moment ago", {true, false, false, now - milliseconds(100)}, false, true},
        {"focus lost a while ago", {true, false, false, now - milliseconds(2000)}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramePacer::IsIdle(c.activity, now), c.idle);
        EXPECT_EQ(FramePacer::ShouldDraw(c.activity), c.drawn);
    }
}

TEST(FramePacer, SpacesFramesByTheRefreshUnlessTheSwapWaits) {
    const Clock::time_point start = Clock::now();
    FramePacer without_vsync(50.0, false);  // 20 ms a frame
    EXPECT_EQ(without_vsync.NextFrameStart(start, start + milliseconds(5), false), start + milliseconds(20));
    EXPECT_EQ(without_vsync.NextFrameStart(start, start + milliseconds(30), false), start + milliseconds(30));
    EXPECT_EQ(without_vsync.NextFrameStart(start, start + milliseconds(5), true), start + milliseconds(100));

    FramePacer with_vsync(50.0, true);
    EXPECT_EQ(with_vsync.NextFrameStart(start, start + milliseconds(20), false), start + milliseconds(20));
    EXPECT_EQ(with_vsync.NextFrameStart(start, start + milliseconds(20), true), start + milliseconds(100));
}

TEST(FramePacer, StopsTrustingASwapThatNeverWaits) {
    const Clock::time_point start = Clock::now();
    FramePacer waits(50.0, true);
    FramePacer spins(50.0, true);
    for (int i = 0; i < FramePacer::kVsyncProbeFrames; ++i) {
        waits.NextFrameStart(start, start + milliseconds(i % 4 == 0 ? 2 : 20), false);  // a few fast ones
        spins.NextFrameStart(start, start + milliseconds(1), false);
    }
    EXPECT_TRUE(waits.TrustsVsync());
    EXPECT_FALSE(spins.TrustsVsync());
    EXPECT_EQ(spins.NextFrameStart(start, start + milliseconds(1), false), start + milliseconds(20));
}

}  // namespace
