// The time a profile's rules measure against: the trusted time, moved forward where needed so that it never
// falls behind the latest time the profile has seen. A server clock set back thus neither drains a storage
// nor lengthens a boost: the profile's time goes on from where the profile left it.
#pragma once

#include "game/save/game_save_data.h"
#include "game/time/date_time.h"

namespace starhold {

// A setback smaller than this is the drift between a server's clock and the device's run time (or, headless,
// frames running faster than the wall clock): carried forward all the same, but not worth a warning.
inline constexpr TimeSpan kNoticedSetback = TimeSpan::FromMinutes(1);

// `trusted_now` plus the shift this run already applies, raised to the profile's latest time when behind it
// (the shift grows by the difference; a noticed setback logs a warning); the result becomes the profile's
// latest time.
// A latest time that was never set, or lies beyond the year 9999 (logged), does not hold the time back.
DateTime ProfileTime(GameSaveData::AllData& data, DateTime trusted_now);

// ProfileTime of the trusted clock for the profile in use; the trusted time itself while none is loaded.
DateTime ProfileNow();

}  // namespace starhold
