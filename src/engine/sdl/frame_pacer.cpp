// Frame pacing of the windowed game: display pace, idle pace, and a check that vsync really waits.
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

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point frame_start, Clock::time_point now,
                                                         bool idle) {
    if (idle) {
        return std::max(now, frame_start + kIdleFrameInterval);
    }
    if (vsync_trusted_ && probe_frames_ < kVsyncProbeFrames) {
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
    if (vsync_trusted_) {
        return now;
    }
    return std::max(now, frame_start + refresh_interval_);
}

}  // namespace engine
