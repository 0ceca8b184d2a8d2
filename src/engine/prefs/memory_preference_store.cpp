// In-memory preference store.
#include "engine/prefs/memory_preference_store.h"

#include "platform/services.h"

namespace engine {

const PrefValue* MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::Put(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

int MemoryPreferenceStore::GetInt(std::string_view key, int default_value) {
    return PrefValueOr<int>(Find(key), default_value);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float default_value) {
    return PrefValueOr<float>(Find(key), default_value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view default_value) {
    return PrefValueOr<std::string>(Find(key), default_value);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

std::string MemoryPreferenceStore::DescribeValue(std::string_view key) {
    const PrefValue* value = Find(key);
    return value == nullptr ? std::string() : DescribePrefValue(*value);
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
