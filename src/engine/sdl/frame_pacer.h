// When the next frame of a windowed game starts: at the display's pace, about 20 a second while nothing on
// screen changes, or about 10 a second while nobody can see or use the window.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// What the window's events say about whether the player can see and use it.
struct WindowActivity {
    bool shown = true;
    bool minimised = false;
    bool focused = true;
    std::chrono::steady_clock::time_point focus_lost_at{};  // when `focused` last became false
    std::chrono::steady_clock::time_point input_at{};       // the last touch, click, move, wheel or key
    uint64_t exposures = 0;  // counts the times the window's picture had to be drawn again (shown, resized)
};

enum class FramePace {
    Display,  // something changed on screen or the player is at it: the display's pace
    Quiet,    // nothing on screen changed and no input for a moment: kQuietFrameInterval
    Idle,     // hidden, minimised or out of focus: kIdleFrameInterval
};

// The loop asks, after each frame, when the next may start. A frame that changed the screen runs at the
// display's pace: the swap waits for vsync, or the pacer spaces frames by the refresh interval when vsync is
// off, the swap turns out not to wait, or nothing was swapped. A window whose picture stands still gets
// about 20 frames a second (the game keeps running, changes still show within a twentieth of a second and
// input wakes the loop at once); a hidden or minimised window, or one out of focus for more than a moment,
// about 10.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kIdleFrameInterval{100};
    static constexpr std::chrono::milliseconds kQuietFrameInterval{50};
    static constexpr std::chrono::milliseconds kFocusGrace{500};  // a focus loss shorter than this is no idle
    static constexpr std::chrono::milliseconds kInputGrace{250};  // frames right after input keep the pace
    // Frames measured before deciding that a swap said to wait for vsync does not.
    static constexpr int kVsyncProbeFrames = 60;

    // `display_hz`: refresh rate of the display; `vsync`: the swap was set to wait for it.
    FramePacer(double display_hz, bool vsync);

    static bool IsIdle(const WindowActivity& activity, Clock::time_point now);
    // Whether the frame should be drawn at all (nobody sees a hidden or minimised window).
    static bool ShouldDraw(const WindowActivity& activity) { return activity.shown && !activity.minimised; }
    // The pace after a frame that `swapped` (drew something new) or not.
    static FramePace PaceOf(const WindowActivity& activity, Clock::time_point now, bool swapped);

    // Called when a frame (which began at `frame_start`) is done at `now`; returns when the next may begin.
    Clock::time_point NextFrameStart(Clock::time_point frame_start, Clock::time_point now, FramePace pace,
                                     bool swapped);

    // True while the pacer relies on the swap to wait.
    bool TrustsVsync() const { return vsync_trusted_; }
    Clock::duration RefreshInterval() const { return refresh_interval_; }

  private:
    Clock::duration refresh_interval_;
    bool vsync_trusted_;
    int probe_frames_ = 0;  // swapped display-paced frames measured so far
    int fast_frames_ = 0;   // of those, frames far shorter than a refresh interval
};

}  // namespace engine
