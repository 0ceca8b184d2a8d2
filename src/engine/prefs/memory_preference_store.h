// A preference store that keeps typed values in memory only (unit tests and hosts without a disk).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/typed_preference_store.h"

namespace engine {

class MemoryPreferenceStore final : public TypedPreferenceStore {
  public:
    // Succeeds unless a test asked it to fail (to exercise the callers' disk-full paths). Like the store on
    // disk, it keeps the texts of the latest three flushes that changed each string key.
    bool Flush() override;
    std::vector<platform::PreferenceCopy> Copies(std::string_view key) override;
    // StoreProblem::Other while flushes fail, None otherwise.
    platform::StoreStatus Status() override;
    std::vector<platform::StoreRepair> TakeRepairs() override;

    // Test hooks: make Flush report failure, and count the flushes asked for.
    void SetFlushFails(bool fails) { flush_fails_ = fails; }
    int FlushCount() const { return flush_count_; }
    // Changes since the last successful Flush.
    bool HasUnflushedChanges() const { return dirty_; }
    const std::map<std::string, PrefValue, std::less<>>& Values() const { return values_; }
    // The time the copies of the next flushes carry (seconds since 1970 UTC).
    void SetCopyTime(std::int64_t saved_at) { copy_time_ = saved_at; }
    // A repair for the next TakeRepairs, as a store on disk would report it.
    void AddRepair(platform::StoreRepair repair) { repairs_.push_back(std::move(repair)); }

  private:
    const PrefValue* FindValue(std::string_view key) const override;
    void StoreValue(std::string_view key, PrefValue value) override;
    void EraseValue(std::string_view key) override;
    void EraseAllValues() override;

    std::map<std::string, PrefValue, std::less<>> values_;
    std::map<std::string, PrefValue, std::less<>> flushed_;  // the values at the latest flush
    std::map<std::string, std::deque<platform::PreferenceCopy>, std::less<>> copies_;  // newest first
    std::vector<platform::StoreRepair> repairs_;
    std::int64_t copy_time_ = 0;
    bool flush_fails_ = false;
    bool dirty_ = false;
    int flush_count_ = 0;
};

}  // namespace engine
