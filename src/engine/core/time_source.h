// Where the frame clock's real time comes from: the device's steady clock, or a virtual one for headless
// runs.
#pragma once

#include <chrono>

namespace engine {

class TimeSource {
  public:
    virtual ~TimeSource() = default;
    // Monotonic real seconds since the source was made, read live (jumps included).
    virtual double RealSeconds() const = 0;
    // Called once at the beginning of each frame; returns that frame's unscaled duration in seconds.
    virtual double AdvanceFrame() = 0;
    // Real time jumps by `seconds` (as when the app was suspended); frame durations do not see the jump.
    virtual void JumpRealTime(double seconds) = 0;
};

// Windowed hosts: frame durations are measured, and capped so that a stall does not flood the fixed steps.
class SteadyTimeSource final : public TimeSource {
  public:
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;  // longest frame the game sees

    SteadyTimeSource();
    double RealSeconds() const override;
    double AdvanceFrame() override;
    void JumpRealTime(double seconds) override;

  private:
    std::chrono::steady_clock::time_point start_;
    double jump_seconds_ = 0.0;        // total of JumpRealTime calls
    double last_frame_seconds_ = 0.0;  // RealSeconds() at the previous AdvanceFrame
};

// Headless runs and tests: every frame advances real time by exactly one frame duration; the host never
// sleeps, so frames run as fast as the machine allows.
class VirtualTimeSource final : public TimeSource {
  public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    explicit VirtualTimeSource(double frame_seconds = kDefaultFrameSeconds) : frame_seconds_(frame_seconds) {}
    double RealSeconds() const override { return real_seconds_; }
    double AdvanceFrame() override;
    void JumpRealTime(double seconds) override { real_seconds_ += seconds; }

    double FrameSeconds() const { return frame_seconds_; }
    void SetFrameSeconds(double seconds) { frame_seconds_ = seconds; }

  private:
    double frame_seconds_;       // duration of every frame
    double real_seconds_ = 0.0;  // virtual real time since start
};

}  // namespace engine
