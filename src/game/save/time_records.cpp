// Reading and writing the play-time texts.
#include "game/save/time_records.h"

#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold::GameSaveData {

// Keeps the total and the replaced play time as two independent texts, with the TimeSpan members
// mirroring the last value read or set. Each read parses the text again, so a text changed by
// loading is picked up without clearing any cache.
TimeSpan PlayTime::Time() const {
    const std::optional<TimeSpan> parsed = TimeSpan::ParseConstant(str);
    if (!parsed) {
        platform::LogError("GameSaveData.PlayTime ERROR Parse TimeSpan.");
    }
    // The text itself is left as it was, so a bad one logs again on each read until SetTime
    // replaces it.
    _time = parsed.value_or(TimeSpan{});
    return _time;
}

void PlayTime::SetTime(TimeSpan value) {
    _time = value;
    str = value.ToConstantString();
}

TimeSpan PlayTime::UnfixedTime() const {
    const std::optional<TimeSpan> parsed = TimeSpan::ParseConstant(oldstr);
    if (!parsed) {
        platform::LogError("GameSaveData.UnfixedPlayTime ERROR Parse TimeSpan.");
    }
    _oldtime = parsed.value_or(TimeSpan{});
    return _oldtime;
}

void PlayTime::SetUnfixedTime(TimeSpan value) {
    _oldtime = value;
    oldstr = value.ToConstantString();
}

}  // namespace starhold::GameSaveData
