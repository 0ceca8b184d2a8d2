// The time the server reports: the machine's clock, or a set start that runs on in real time.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>

namespace server {

// Shared by the plain and TLS listeners and read from their request threads.
class ReportedClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // `fixed_start`: the first reading is exactly that instant (plus the offset), and later readings add
    // the real time since that first one, so a client's first reply does not depend on how long it took to
    // start. Without it, the machine's clock. `offset_seconds` is added to every reading.
    ReportedClock(double offset_seconds, std::optional<TimePoint> fixed_start);

    TimePoint Now() const;

  private:
    double offset_seconds_;
    std::optional<TimePoint> fixed_start_;
    mutable std::mutex mutex_;
    mutable std::optional<std::chrono::steady_clock::time_point> first_reading_;
};

}  // namespace server
