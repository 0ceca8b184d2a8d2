// In-memory preference store.
#include "engine/prefs/memory_preference_store.h"

#include <iterator>
#include <utility>

#include "platform/services.h"

namespace engine {

// Holds preferences in a map and imitates saving them to disk. Stores and erases change values_
// and mark it dirty; Flush compares it with flushed_, the state at the last successful flush,
// records changed texts in copies_ and then replaces flushed_. A simulated failure leaves all of
// these as they were, so the next successful flush still sees the changes.
const PrefValue* MemoryPreferenceStore::FindValue(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::StoreValue(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    // Set even when the new value equals the old one.
    dirty_ = true;
}

void MemoryPreferenceStore::EraseValue(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void MemoryPreferenceStore::EraseAllValues() {
    values_.clear();
    // Set even if the map was already empty, unlike EraseValue, which needs a match.
    dirty_ = true;
}

bool MemoryPreferenceStore::Flush() {
    ++flush_count_;
    if (flush_fails_) {
        platform::LogError("Preferences: flush failed (simulated disk error)");
        return false;
    }
    dirty_ = false;
    constexpr size_t kCopiesKept = 3;
    for (const auto& [key, value] : values_) {
        const auto before = flushed_.find(key);
        const std::string* text = std::get_if<std::string>(&value);
        // Only new or changed strings are copied. Flushing a, b, c and d in turn under one key
        // leaves d, c and b.
        if (text != nullptr && (before == flushed_.end() || before->second != value)) {
            std::deque<platform::PreferenceCopy>& kept = copies_[key];
            kept.push_front({*text, copy_time_});
            if (kept.size() > kCopiesKept) {
                kept.pop_back();
            }
        }
    }
    // A deleted key takes its copies with it, as on disk.
    for (auto it = copies_.begin(); it != copies_.end();) {
        it = values_.contains(it->first) ? std::next(it) : copies_.erase(it);
    }
    // Has to follow the comparison above, which needs the previous state.
    flushed_ = values_;
    return true;
}

std::vector<platform::PreferenceCopy> MemoryPreferenceStore::Copies(std::string_view key) {
    const auto it = copies_.find(key);
    return it == copies_.end() ? std::vector<platform::PreferenceCopy>()
                               : std::vector<platform::PreferenceCopy>(it->second.begin(), it->second.end());
}

platform::StoreStatus MemoryPreferenceStore::Status() {
    platform::StoreStatus status;
    if (flush_fails_) {
        status.problem = platform::StoreProblem::Other;
        status.detail = "simulated disk error";
    }
    return status;
}

std::vector<platform::StoreRepair> MemoryPreferenceStore::TakeRepairs() {
    // Hands over the repairs and leaves the list empty, so each is reported once.
    return std::exchange(repairs_, {});
}

}  // namespace engine
