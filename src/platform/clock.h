// Clocks: game time, frame and fixed-step durations, and the device's monotonic run time.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Game time in seconds since the application started; scaled by the time scale.
    virtual double Time() const = 0;
    // Duration of the last frame in seconds of game time.
    virtual double DeltaTime() const = 0;
    // Length of one fixed physics step in seconds (0.02 by default).
    virtual double FixedDeltaTime() const = 0;
    // Monotonic real seconds since the application started; unaffected by the time scale or pauses.
    virtual double RealTimeSinceStartup() const = 0;
    virtual double TimeScale() const = 0;
    virtual void SetTimeScale(double scale) = 0;
    // Number of frames begun since start.
    virtual int64_t FrameCount() const = 0;
};

// Readings of the installed clock (Current().clock): the one way game code asks for game and real time.
double GameTime();        // Time(): game seconds since start
double RealTime();        // RealTimeSinceStartup(): monotonic real seconds since start
double FrameDeltaTime();  // DeltaTime(): game seconds of the last frame (of the step, inside a fixed step)
double FixedDeltaTime();  // FixedDeltaTime(): game seconds of one fixed step

}  // namespace platform
