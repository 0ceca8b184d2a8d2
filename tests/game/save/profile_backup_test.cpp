// Unreadable profiles moved aside: a dated key each, never written over, the newest three kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "game/save/profile_backup.h"
#include "game/time/date_time.h"

namespace starhold {
namespace {

TEST(ProfileBackup, EachTextGetsAKeyOfItsOwnAndOnlyTheNewestThreeAreKept) {
    engine::MemoryPreferenceStore prefs;
    const DateTime noon = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
    const DateTime later = DateTime::FromCivil(2026, 12, 24, 8, 30, 0);
    // Two within the same tick, then one a day later, then two more at that same moment.
    const struct {
        DateTime when;
        const char* text;
        const char* key;
    } cases[] = {{noon, "{1", "profile_backup.p1.2026-12-23T12:00:00.0000000Z"},
                 {noon, "{2", "profile_backup.p1.2026-12-23T12:00:00.0000000Z.2"},
                 {later, "{3", "profile_backup.p1.2026-12-24T08:30:00.0000000Z"},
                 {later, "{4", "profile_backup.p1.2026-12-24T08:30:00.0000000Z.2"},
                 {later, "{5", "profile_backup.p1.2026-12-24T08:30:00.0000000Z.3"}};
    std::vector<std::string> keys;
    for (const auto& item : cases) {
        prefs.SetString("p1", item.text);
        EXPECT_EQ(ProfileBackup::Keep(prefs, "p1", item.text, item.when), item.key);
        EXPECT_FALSE(prefs.HasKey("p1")) << "moved, not copied";
        keys.emplace_back(item.key);
    }
    const std::vector<std::string> newest(keys.end() - 3, keys.end());
    EXPECT_EQ(ProfileBackup::Keys(prefs), newest);
    EXPECT_FALSE(prefs.HasKey(keys[0]));
    EXPECT_FALSE(prefs.HasKey(keys[1]));
    EXPECT_EQ(prefs.GetString(keys[2]), "{3");
    EXPECT_EQ(prefs.GetString(keys[4]), "{5");
}

}  // namespace
}  // namespace starhold
