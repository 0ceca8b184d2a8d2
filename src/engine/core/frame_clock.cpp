// Frame clock: advancing game time per frame and handing out the due fixed steps.
#include "engine/core/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sums of 1/60 s frames drift by a few ulps; a step due "exactly now" must not slip to the next frame.
constexpr double kTimeEpsilonSeconds = 1e-9;
}  // namespace

FrameClock::FrameClock(std::unique_ptr<TimeSource> source) : source_(std::move(source)) {}

std::unique_ptr<FrameClock> FrameClock::MakeVirtual(double frame_seconds) {
    return std::make_unique<FrameClock>(std::make_unique<VirtualTimeSource>(frame_seconds));
}

std::unique_ptr<FrameClock> FrameClock::MakeSteady() {
    return std::make_unique<FrameClock>(std::make_unique<SteadyTimeSource>());
}

void FrameClock::SetTimeScale(double scale) {
    time_scale_ = std::isfinite(scale) ? std::max(scale, 0.0) : 1.0;
}

void FrameClock::SetFixedDeltaTime(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) {
        fixed_step_seconds_ = seconds;
    }
}

void FrameClock::BeginFrame() {
    ++frame_count_;
    frame_game_seconds_ = source_->AdvanceFrame() * time_scale_;
    game_seconds_ += frame_game_seconds_;
    fixed_accumulator_seconds_ += frame_game_seconds_;
    fixed_steps_this_frame_ = 0;
    in_fixed_step_ = false;
}

bool FrameClock::BeginFixedStep() {
    if (fixed_accumulator_seconds_ + kTimeEpsilonSeconds >= fixed_step_seconds_ &&
        fixed_steps_this_frame_ < max_fixed_steps_per_frame_) {
        fixed_accumulator_seconds_ = std::max(fixed_accumulator_seconds_ - fixed_step_seconds_, 0.0);
        ++fixed_steps_this_frame_;
        in_fixed_step_ = true;
        return true;
    }
    if (fixed_steps_this_frame_ >= max_fixed_steps_per_frame_) {
        // Drop what the cap left over rather than owing it to later frames.
        fixed_accumulator_seconds_ = 0.0;
    }
    in_fixed_step_ = false;
    return false;
}

}  // namespace engine
