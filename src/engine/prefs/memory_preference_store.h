// A preference store that keeps typed values in memory only (unit tests and hosts without a disk).
#pragma once

#include <map>
#include <string>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/typed_preference_store.h"

namespace engine {

class MemoryPreferenceStore final : public TypedPreferenceStore {
  public:
    // Succeeds unless a test asked it to fail (to exercise the callers' disk-full paths).
    bool Flush() override;

    // Test hooks: make Flush report failure, and count the flushes asked for.
    void SetFlushFails(bool fails) { flush_fails_ = fails; }
    int FlushCount() const { return flush_count_; }
    // Changes since the last successful Flush.
    bool HasUnflushedChanges() const { return dirty_; }
    const std::map<std::string, PrefValue, std::less<>>& Values() const { return values_; }

  private:
    const PrefValue* FindValue(std::string_view key) const override;
    void StoreValue(std::string_view key, PrefValue value) override;
    void EraseValue(std::string_view key) override;
    void EraseAllValues() override;

    std::map<std::string, PrefValue, std::less<>> values_;
    bool flush_fails_ = false;
    bool dirty_ = false;
    int flush_count_ = 0;
};

}  // namespace engine
