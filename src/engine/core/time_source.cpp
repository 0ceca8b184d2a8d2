// The steady and virtual time sources of the frame clock.
#include "engine/core/time_source.h"

#include <algorithm>

namespace engine {

SteadyTimeSource::SteadyTimeSource() : start_(std::chrono::steady_clock::now()) {}

double SteadyTimeSource::RealSeconds() const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    return elapsed.count() + jump_seconds_;
}

double SteadyTimeSource::AdvanceFrame() {
    const double now_seconds = RealSeconds();
    const double frame_seconds = now_seconds - last_frame_seconds_;
    last_frame_seconds_ = now_seconds;
    return std::clamp(frame_seconds, 0.0, kMaxFrameSeconds);
}

void SteadyTimeSource::JumpRealTime(double seconds) {
    jump_seconds_ += seconds;
    // The jump belongs to no frame: the next frame's duration is measured from after it.
    last_frame_seconds_ += seconds;
}

double VirtualTimeSource::AdvanceFrame() {
    real_seconds_ += frame_seconds_;
    return frame_seconds_;
}

}  // namespace engine
