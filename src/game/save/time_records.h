// Saved points in time and the saved play time: the two records that turn times into their stored form.
#pragma once

#include <cstdint>
#include <string>

#include "game/time/date_time.h"

namespace starhold::GameSaveData {

// A point in time, stored as a UTC file time. All stored times come from the trusted clock.
struct MyDateTime {
    mutable DateTime _time{};  // cache of the last value set or read; not saved
    int64_t str = 0;           // UTC file time: 100-ns ticks since 1601-01-01 00:00 UTC

    // A never-set value reads as 1601-01-01 00:00 UTC. The value is taken as UTC, no zone conversion.
    DateTime Time() const {
        _time = DateTime::FromFileTime(str);
        return _time;
    }
    void SetTime(DateTime value) {
        _time = value;
        str = value.ToFileTime();
    }

    template <class V>
    void VisitFields(V& v) {
        v("str", str);
    }
};

// Accumulated play time as time-span texts "[-][d.]hh:mm:ss[.fffffff]" ("0" is zero).
struct PlayTime {
    mutable TimeSpan _time{};     // cache of Time(); not saved
    std::string str = "0";        // total play time
    mutable TimeSpan _oldtime{};  // cache of UnfixedTime(); not saved
    std::string oldstr = "0";     // the play time replaced when the cloud save reset it

    // A text that does not parse logs an error and counts as zero.
    TimeSpan Time() const;
    void SetTime(TimeSpan value);
    TimeSpan UnfixedTime() const;
    void SetUnfixedTime(TimeSpan value);

    template <class V>
    void VisitFields(V& v) {
        v("str", str);
        v("oldstr", oldstr);
    }
};

}  // namespace starhold::GameSaveData
