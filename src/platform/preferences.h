// Key-value preference store: ints, floats and strings by key, flushed to durable storage on demand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One earlier text of a key, as a store kept it at a flush.
struct PreferenceCopy {
    std::string value;
    std::int64_t saved_at = 0;  // when it was flushed: seconds since 1970-01-01 00:00 UTC, device clock
};

// Why changes do not reach the disk, in terms a player can act on.
enum class StoreProblem {
    None,          // they do
    DiskFull,      // no room left on the device
    NoPermission,  // the folder or the file may not be written (or read)
    NotAFile,      // something that is not a store file (a folder, a pipe, a broken link) is in its place
    InUse,         // another program holds the file locked
    Other,         // any other refusal of the disk
};

struct StoreStatus {
    StoreProblem problem = StoreProblem::None;  // None while changes reach the disk
    std::string detail;                         // the disk's own words, for the log
    // The values in use were read from the disk; false when it could not be opened and they began empty.
    bool opened = true;
    // Times the values in use were replaced by the ones found on the disk when it could be used again.
    int reloads = 0;
};

// Something a store found damaged or missing when it opened, and what it did about it.
struct StoreRepair {
    enum class Kind {
        ValueRestored,   // `key` failed its check or was lost; its newest good copy took its place
        ValueKeptAside,  // `key` failed its check and has no good copy: kept aside, the key reads as missing
        FileRestored,    // the file was damaged or lost: moved aside, the values came back from their copies
        FileKeptAside,   // the file was damaged and no copies were kept: moved aside, a fresh store begun
    };
    Kind kind = Kind::ValueRestored;
    std::string key;            // the value's key; empty for a file
    std::int64_t saved_at = 0;  // when the copy that was used had been flushed (as PreferenceCopy); 0: none
    std::string kept_at;        // where the damaged value or file is kept, for the log
};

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
    // Makes every change so far durable; returns false (and logs) when the disk refused it. A store that
    // could not be used tries the disk again here.
    virtual bool Flush() = 0;

    // The texts the key held at its latest flushes (up to three), newest first, each one that still reads
    // back as it was written; empty when none are kept (as by a store that keeps no copies).
    virtual std::vector<PreferenceCopy> Copies(std::string_view /*key*/) { return {}; }
    // Whether changes reach the disk, and why not.
    virtual StoreStatus Status() { return {}; }
    // What the store repaired since it opened (or since the last call), once.
    virtual std::vector<StoreRepair> TakeRepairs() { return {}; }
};

}  // namespace platform
