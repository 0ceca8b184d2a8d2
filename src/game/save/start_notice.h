// What the player is told at the start about their saved game and the save file, kept in the preference
// store until shown (a restart comes between finding it out and the game on screen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/preferences.h"

namespace starhold::StartNotice {

enum class Kind {
    None,
    Restored,   // the saved game was damaged; its copy of `saved_at` is played
    KeptAside,  // the saved game could not be read and no copy could: kept aside, a new game started
    StoreBack,  // the save file could be opened again, so the game went back to the saved game
};

struct Notice {
    Kind kind = Kind::None;
    std::int64_t saved_at = 0;  // Restored: when the copy was saved, seconds since 1970-01-01 UTC
};

inline constexpr std::string_view kKey = "profile_notice";

// Keeps the notice for the next start; a later one replaces an earlier one not yet shown.
void Keep(platform::PreferenceStore& prefs, Notice notice);
// The notice still to show (Kind::None when there is none); asking forgets it.
Notice Take(platform::PreferenceStore& prefs);

struct Words {
    std::string title;
    std::string text;
};
// The localised title and text of a notice.
Words WordsFor(const Notice& notice);
// The localised title and text for a store that cannot save: `at_start` when it could not be opened (a new
// game is played meanwhile), otherwise saves began to fail during the game.
Words WordsForProblem(platform::StoreProblem problem, bool at_start);
// "2026-12-23 01:38 UTC" for seconds since 1970-01-01 UTC.
std::string SavedAtText(std::int64_t saved_at);

}  // namespace starhold::StartNotice
