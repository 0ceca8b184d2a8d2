// Start notices: kept as "kind saved_at" under one key, and put into the player's words.
#include "game/save/start_notice.h"

#include <cstdio>
#include <sstream>

#include "game/services/localize.h"
#include "game/time/date_time.h"

#include "game/core/safeguards.h"

namespace starhold::StartNotice {

namespace {

// Keeps one pending notice in the preference store and turns notices and store problems into
// localised words. Keep writes the kind and the time as two numbers, and Take reads them back,
// removes the key and checks them. WordsFor and WordsForProblem look up a title and a text by key;
// where the text carries a {time} or {reason} mark, Replace fills in its first occurrence and
// leaves a text without the mark as it is.
std::string Replace(std::string text, std::string_view mark, const std::string& with) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) {
        text.replace(at, mark.size(), with);
    }
    return text;
}

const char* ReasonKey(platform::StoreProblem problem) {
    switch (problem) {
        case platform::StoreProblem::DiskFull:
            return "save_reason_disk_full";
        case platform::StoreProblem::NoPermission:
            return "save_reason_no_permission";
        case platform::StoreProblem::NotAFile:
            return "save_reason_not_a_file";
        case platform::StoreProblem::InUse:
            return "save_reason_in_use";
        // Both leave the switch and get the general reason, as would a value outside the enum.
        case platform::StoreProblem::None:
        case platform::StoreProblem::Other:
            break;
    }
    return "save_reason_other";
}

}  // namespace

void Keep(platform::PreferenceStore& prefs, Notice notice) {
    // The kind is stored as its enumerator's number, so reordering Kind would change the meaning
    // of notices already stored. Restored with saved_at 1700000000 becomes "1 1700000000".
    prefs.SetString(kKey,
                    std::to_string(static_cast<int>(notice.kind)) + " " + std::to_string(notice.saved_at));
}

Notice Take(platform::PreferenceStore& prefs) {
    if (!prefs.HasKey(kKey)) {
        return {};
    }
    std::istringstream words(prefs.GetString(kKey));
    // Deleted before the text is checked, so an unreadable notice is dropped too and does not come
    // back at the next start.
    prefs.DeleteKey(kKey);
    int kind = 0;
    Notice notice;
    // Both numbers must parse and the kind must be 1 to 3 before it is cast; "2" alone or "7 0"
    // gives an empty notice.
    if (!(words >> kind >> notice.saved_at) || kind <= static_cast<int>(Kind::None) ||
        kind > static_cast<int>(Kind::StoreBack)) {
        return {};
    }
    notice.kind = static_cast<Kind>(kind);
    return notice;
}

std::string SavedAtText(std::int64_t saved_at) {
    const DateTime::Civil civil = DateTime::FromUnixSeconds(static_cast<double>(saved_at)).ToCivil();
    // A four-digit year makes 20 characters plus the terminator; snprintf would cut anything
    // longer than the buffer.
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d UTC", civil.year, civil.month, civil.day,
                  civil.hour, civil.minute);
    return text;
}

Words WordsFor(const Notice& notice) {
    switch (notice.kind) {
        case Kind::Restored:
            return {Localize("profile_restored_title"),
                    Replace(Localize("profile_restored"), "{time}", SavedAtText(notice.saved_at))};
        case Kind::KeptAside:
            return {Localize("profile_kept_title"), Localize("profile_kept")};
        case Kind::StoreBack:
            return {Localize("save_back_title"), Localize("save_back")};
        case Kind::None:
            break;
    }
    return {};
}

Words WordsForProblem(platform::StoreProblem problem, bool at_start) {
    const std::string reason = Localize(ReasonKey(problem));
    if (at_start) {
        return {Localize("save_unavailable_title"),
                Replace(Localize("save_unavailable"), "{reason}", reason)};
    }
    return {Localize("save_failing_title"), Replace(Localize("save_failing"), "{reason}", reason)};
}

}  // namespace starhold::StartNotice
