// In-memory preference store.
#include "engine/prefs/memory_preference_store.h"

#include "platform/services.h"

namespace engine {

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
    dirty_ = true;
}

bool MemoryPreferenceStore::Flush() {
    ++flush_count_;
    if (flush_fails_) {
        platform::LogError("Preferences: flush failed (simulated disk error)");
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
