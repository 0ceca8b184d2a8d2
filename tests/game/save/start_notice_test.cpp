// Start notices: kept in the store across a restart and shown once; the copy's time in the player's words.
#include <gtest/gtest.h>

#include "engine/prefs/memory_preference_store.h"
#include "game/save/start_notice.h"

namespace starhold {
namespace {

// Runs Keep and Take in sequence on one in-memory store, where taking a notice also removes it,
// and checks the text made from a saved time. The steps of the first test depend on their order,
// since each Take leaves the store empty for the next.
TEST(StartNotice, IsKeptUntilTakenOnceAndAnythingElseUnderItsKeyReadsAsNone) {
    engine::MemoryPreferenceStore prefs;
    EXPECT_EQ(StartNotice::Take(prefs).kind, StartNotice::Kind::None);
    StartNotice::Keep(prefs, {StartNotice::Kind::KeptAside, 0});
    StartNotice::Keep(prefs, {StartNotice::Kind::Restored, 1798072680});  // the later one wins
    const StartNotice::Notice notice = StartNotice::Take(prefs);
    EXPECT_EQ(notice.kind, StartNotice::Kind::Restored);
    EXPECT_EQ(notice.saved_at, 1798072680);
    EXPECT_EQ(StartNotice::Take(prefs).kind, StartNotice::Kind::None) << "once";
    for (const char* text : {"", "9 0", "x", "-1 5", "0 0"}) {
        prefs.SetString(StartNotice::kKey, text);
        EXPECT_EQ(StartNotice::Take(prefs).kind, StartNotice::Kind::None) << text;
        // The key goes even when its text is rejected, so a bad value is not met again at the next
        // start.
        EXPECT_FALSE(prefs.HasKey(StartNotice::kKey)) << text;
    }
}

// Seconds are cut off, not rounded: 951782459 is 59 seconds past midnight on a leap day and still
// reads 00:00.
TEST(StartNotice, TheCopysTimeReadsAsADateAndMinuteInUtc) {
    const struct {
        std::int64_t saved_at;
        const char* text;
    } cases[] = {{0, "1970-01-01 00:00 UTC"},
                 {1798072680, "2026-12-24 00:38 UTC"},
                 {951782459, "2000-02-29 00:00 UTC"}};
    for (const auto& item : cases) {
        EXPECT_EQ(StartNotice::SavedAtText(item.saved_at), item.text) << item.saved_at;
    }
}

}  // namespace
}  // namespace starhold
