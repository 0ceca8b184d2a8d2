// Keeping a profile's time from running backwards when the trusted clock does.
#include "game/save/profile_time.h"

#include <cmath>
#include <string>

#include "platform/services.h"

#include "game/save/player.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// The last second a stored date-time names; a later latest time can only come from a damaged profile.
const DateTime kLatestStoredTime = DateTime::FromCivil(9999, 12, 31, 23, 59, 59);

}  // namespace

DateTime ProfileTime(GameSaveData::AllData& data, DateTime trusted_now) {
    const DateTime now = trusted_now + data._time_shift;
    const DateTime latest = data.latest_time.Time();
    if (latest > kLatestStoredTime) {
        platform::LogWarning("Profile time: the latest time " + latest.ToIsoString() +
                             " is out of range; the profile's time goes on from the trusted time");
    } else if (latest.file_time > 0 && now < latest) {
        const TimeSpan behind = latest - now;
        data._time_shift = data._time_shift + behind;
        if (behind >= kNoticedSetback) {
            platform::LogWarning(
                "Profile time: the trusted time is " + std::to_string(std::llround(behind.TotalSeconds())) +
                " s behind the latest this profile has seen; its storage, boost and timers go on from " +
                latest.ToIsoString());
        }
        return latest;
    }
    data.latest_time.SetTime(now);
    return now;
}

DateTime ProfileNow() {
    const DateTime trusted_now = TimeClient::GetCurrentTime();
    GameSaveData::AllData* data = Player::current_data.get();
    return data != nullptr ? ProfileTime(*data, trusted_now) : trusted_now;
}

}  // namespace starhold
