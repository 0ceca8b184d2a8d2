// Key-value preference store: ints, floats and strings by key, flushed to durable storage on demand.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    // Reads return the default when the key is missing or holds another type.
    virtual int GetInt(std::string_view key, int default_value = 0) = 0;
    virtual float GetFloat(std::string_view key, float default_value = 0.0F) = 0;
    virtual std::string GetString(std::string_view key, std::string_view default_value = {}) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // The stored value as text ("12", "0.5", "text"), or empty when missing; for tools and scripts.
    virtual std::string DescribeValue(std::string_view key) = 0;
    // Makes every change so far durable; returns false (and logs) when the disk refused it.
    virtual bool Flush() = 0;
};

}  // namespace platform
