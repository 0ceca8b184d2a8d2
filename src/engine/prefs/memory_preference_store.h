// A preference store that keeps typed values in memory only (unit tests and hosts without a disk).
#pragma once

#include <map>
#include <string>

#include "engine/prefs/pref_value.h"
#include "platform/preferences.h"

namespace engine {

class MemoryPreferenceStore final : public platform::PreferenceStore {
  public:
    int GetInt(std::string_view key, int default_value = 0) override;
    float GetFloat(std::string_view key, float default_value = 0.0F) override;
    std::string GetString(std::string_view key, std::string_view default_value = {}) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::string DescribeValue(std::string_view key) override;
    // Succeeds unless a test asked it to fail (to exercise the callers' disk-full paths).
    bool Flush() override;

    // Test hooks: make Flush report failure, and count the flushes asked for.
    void SetFlushFails(bool fails) { flush_fails_ = fails; }
    int FlushCount() const { return flush_count_; }
    // Changes since the last successful Flush.
    bool HasUnflushedChanges() const { return dirty_; }
    const std::map<std::string, PrefValue, std::less<>>& Values() const { return values_; }

  private:
    const PrefValue* Find(std::string_view key) const;
    void Put(std::string_view key, PrefValue value);

    std::map<std::string, PrefValue, std::less<>> values_;
    bool flush_fails_ = false;
    bool dirty_ = false;
    int flush_count_ = 0;
};

}  // namespace engine
