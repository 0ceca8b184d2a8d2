// When the next frame of a windowed game starts: at the display's pace, or about 10 a second while idle.
#pragma once

#include <chrono>

namespace engine {

// What the window's events say about whether the player can see and use it.
struct WindowActivity {
    bool shown = true;
    bool minimised = false;
    bool focused = true;
    std::chrono::steady_clock::time_point focus_lost_at{};  // when `focused` last became false
};

// The loop asks, after each frame, when the next may start. A visible, focused window runs at the display's
// pace: the swap waits for vsync, or the pacer spaces frames by the refresh interval when vsync is off or the
// swap turns out not to wait. A hidden or minimised window, or one out of focus for more than a moment, gets
// about 10 frames a second: the game keeps running (production timers, saves) but spares the machine.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kIdleFrameInterval{100};
    static constexpr std::chrono::milliseconds kFocusGrace{500};  // a focus loss shorter than this is no idle
    // Frames measured before deciding that a swap said to wait for vsync does not.
    static constexpr int kVsyncProbeFrames = 60;

    // `display_hz`: refresh rate of the display; `vsync`: the swap was set to wait for it.
    FramePacer(double display_hz, bool vsync);

    static bool IsIdle(const WindowActivity& activity, Clock::time_point now);
    // Whether the frame should be drawn at all (nobody sees a hidden or minimised window).
    static bool ShouldDraw(const WindowActivity& activity) { return activity.shown && !activity.minimised; }

    // Called when a frame (which began at `frame_start`) is done at `now`; returns when the next may begin.
    Clock::time_point NextFrameStart(Clock::time_point frame_start, Clock::time_point now, bool idle);

    // True while the pacer relies on the swap to wait.
    bool TrustsVsync() const { return vsync_trusted_; }
    Clock::duration RefreshInterval() const { return refresh_interval_; }

  private:
    Clock::duration refresh_interval_;
    bool vsync_trusted_;
    int probe_frames_ = 0;  // drawn, non-idle frames measured so far
    int fast_frames_ = 0;   // of those, frames far shorter than a refresh interval
};

}  // namespace engine
