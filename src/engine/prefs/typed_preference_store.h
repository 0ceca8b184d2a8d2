// The typed calls every preference store shares, written once over a store's raw typed values.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/pref_value.h"
#include "platform/preferences.h"

namespace engine {

// Typed reads with a default (also when the key holds another type), writes that replace a value and its
// type, has, delete, delete all and the script text of a value. A store derives from this and supplies
// only where typed values live, through the four raw operations below, and Flush.
class TypedPreferenceStore : public platform::PreferenceStore {
  public:
    int GetInt(std::string_view key, int default_value = 0) final;
    float GetFloat(std::string_view key, float default_value = 0.0F) final;
    std::string GetString(std::string_view key, std::string_view default_value = {}) final;
    void SetInt(std::string_view key, int value) final;
    void SetFloat(std::string_view key, float value) final;
    void SetString(std::string_view key, std::string_view value) final;
    bool HasKey(std::string_view key) final;
    void DeleteKey(std::string_view key) final;
    void DeleteAll() final;
    std::string DescribeValue(std::string_view key) final;

  private:
    // The value stored under the key, or null when there is none; valid until the store next changes.
    virtual const PrefValue* FindValue(std::string_view key) const = 0;
    // Stores the value under the key, replacing any earlier value whatever its type.
    virtual void StoreValue(std::string_view key, PrefValue value) = 0;
    // Removes the key and its value; a missing key is no change.
    virtual void EraseValue(std::string_view key) = 0;
    virtual void EraseAllValues() = 0;
};

}  // namespace engine
