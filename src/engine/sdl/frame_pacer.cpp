// Frame pacing of the windowed game: display pace, quiet pace, idle pace, and a check that vsync really
// waits.
#include "engine/sdl/frame_pacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double display_hz, bool vsync)
    : refresh_interval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::clamp(display_hz, 10.0, 1000.0)))),
      vsync_trusted_(vsync) {}

bool FramePacer::IsIdle(const WindowActivity& activity, Clock::time_point now) {
    if (!activity.shown || activity.minimised) {
        return true;
    }
    return !activity.focused && now - activity.focus_lost_at > kFocusGrace;
}

FramePace FramePacer::PaceOf(const WindowActivity& activity, Clock::time_point now, bool swapped) {
    if (IsIdle(activity, now)) {
        return FramePace::Idle;
    }
    return swapped || now - activity.input_at <= kInputGrace ? FramePace::Display : FramePace::Quiet;
}

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point frame_start, Clock::time_point now,
                                                         FramePace pace, bool swapped) {
    if (pace == FramePace::Idle) {
        return std::max(now, frame_start + kIdleFrameInterval);
    }
    if (pace == FramePace::Quiet) {
        return std::max(now, frame_start + kQuietFrameInterval);
    }
    if (swapped && vsync_trusted_ && probe_frames_ < kVsyncProbeFrames) {
        // Some drivers accept a swap interval and never wait (off-screen surfaces, some compositors); a frame
        // loop that then spins would burn a core. Most frames well under half an interval give it away.
        ++probe_frames_;
        if (now - frame_start < refresh_interval_ / 2) {
            ++fast_frames_;
        }
        if (probe_frames_ == kVsyncProbeFrames && fast_frames_ > kVsyncProbeFrames / 2) {
            vsync_trusted_ = false;
        }
    }
    // Only a swap waits for the display; a frame that swapped nothing is spaced by the clock.
    if (swapped && vsync_trusted_) {
        return now;
    }
    return std::max(now, frame_start + refresh_interval_);
}

}  // namespace engine
