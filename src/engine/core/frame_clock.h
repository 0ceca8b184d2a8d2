// The engine's clock: game time, frame duration, the fixed-step accumulator and real time, per frame.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/time_source.h"
#include "platform/clock.h"

namespace engine {

// The frame loop calls BeginFrame once per frame, then BeginFixedStep until it returns false (0..n fixed
// steps). Game time only moves in BeginFrame; within fixed steps DeltaTime() reports the fixed step length.
// The setters (SetGameTime, SetRealTime) are for tests and harnesses that need a given moment.
class FrameClock final : public platform::Clock {
  public:
    static constexpr double kDefaultFixedStepSeconds = 0.02;
    static constexpr int kDefaultMaxFixedStepsPerFrame =
        10;  // more are dropped, so a slow frame can't spiral

    explicit FrameClock(std::unique_ptr<TimeSource> source);
    // A clock on a virtual time source: each frame advances game and real time by frame_seconds.
    static std::unique_ptr<FrameClock> MakeVirtual(
        double frame_seconds = VirtualTimeSource::kDefaultFrameSeconds);
    // A clock on the device's steady clock.
    static std::unique_ptr<FrameClock> MakeSteady();

    double Time() const override { return game_seconds_; }
    double DeltaTime() const override { return in_fixed_step_ ? fixed_step_seconds_ : frame_game_seconds_; }
    double FixedDeltaTime() const override { return fixed_step_seconds_; }
    double RealTimeSinceStartup() const override { return source_->RealSeconds(); }
    double TimeScale() const override { return time_scale_; }
    void SetTimeScale(double scale) override;
    int64_t FrameCount() const override { return frame_count_; }

    // Starts a frame: counts it, advances game time by the source's frame duration times the time scale and
    // adds that to the fixed-step accumulator.
    void BeginFrame();
    // True when another fixed step is due in this frame (and takes it from the accumulator).
    bool BeginFixedStep();
    // Fixed steps run so far in the current frame.
    int FixedStepsThisFrame() const { return fixed_steps_this_frame_; }

    // Real time jumps (as when the app was suspended); game time does not move.
    void JumpRealTime(double seconds) { source_->JumpRealTime(seconds); }
    void SetGameTime(double seconds) { game_seconds_ = seconds; }
    void SetRealTime(double seconds) { source_->JumpRealTime(seconds - source_->RealSeconds()); }
    void SetFixedDeltaTime(double seconds);
    void SetMaxFixedStepsPerFrame(int steps) { max_fixed_steps_per_frame_ = steps; }
    TimeSource& Source() { return *source_; }

  private:
    std::unique_ptr<TimeSource> source_;
    double game_seconds_ = 0.0;        // scaled time since start
    double frame_game_seconds_ = 0.0;  // scaled duration of the current frame
    double time_scale_ = 1.0;
    double fixed_step_seconds_ = kDefaultFixedStepSeconds;
    double fixed_accumulator_seconds_ = 0.0;  // game time not yet covered by fixed steps
    int max_fixed_steps_per_frame_ = kDefaultMaxFixedStepsPerFrame;
    int fixed_steps_this_frame_ = 0;
    bool in_fixed_step_ = false;
    int64_t frame_count_ = 0;  // frames begun
};

}  // namespace engine
