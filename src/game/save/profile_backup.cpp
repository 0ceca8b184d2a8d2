// Backups of unreadable profiles: each under its own dated key, listed in an index that keeps the newest
// three.
#include "game/save/profile_backup.h"

#include <sstream>

#include "platform/preferences.h"

#include "game/core/safeguards.h"

namespace starhold::ProfileBackup {

namespace {

void WriteIndex(platform::PreferenceStore& prefs, const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += key;
        text += '\n';
    }
    prefs.SetString(kIndexKey, text);
}

}  // namespace

std::vector<std::string> Keys(platform::PreferenceStore& prefs) {
    std::vector<std::string> keys;
    std::istringstream lines(prefs.GetString(kIndexKey));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            keys.push_back(line);
        }
    }
    return keys;
}

std::string Keep(platform::PreferenceStore& prefs, std::string_view id, std::string_view text, DateTime now) {
    std::string key(kKeyPrefix);
    key += id;
    key += '.';
    key += now.ToIsoString();
    // Two failures within the same tick (or a clock set back) still get keys of their own.
    const std::string dated = key;
    for (int n = 2; prefs.HasKey(key); ++n) {
        key = dated + "." + std::to_string(n);
    }
    prefs.SetString(key, text);
    prefs.DeleteKey(id);

    std::vector<std::string> keys = Keys(prefs);
    keys.push_back(key);
    while (keys.size() > kKept) {
        prefs.DeleteKey(keys.front());
        keys.erase(keys.begin());
    }
    WriteIndex(prefs, keys);
    return key;
}

}  // namespace starhold::ProfileBackup
