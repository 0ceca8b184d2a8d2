// The reported time: the machine's clock or a set start, shifted by the offset.
#include "server/reported_clock.h"

#include "server/time_text.h"

namespace server {

ReportedClock::ReportedClock(double offset_seconds, std::optional<TimePoint> fixed_start)
    : offset_seconds_(offset_seconds), fixed_start_(fixed_start) {}

ReportedClock::TimePoint ReportedClock::Now() const {
    if (!fixed_start_) {
        return ShiftedNow(offset_seconds_);
    }
    // A steady clock, so that a change of the machine's clock does not move the set time.
    const auto now = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration since_first{0};
    {
        const std::lock_guard lock(mutex_);
        if (!first_reading_) {
            first_reading_ = now;
        }
        since_first = now - *first_reading_;
    }
    const auto offset = std::chrono::round<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(offset_seconds_));
    return *fixed_start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(since_first) +
           offset;
}

}  // namespace server
