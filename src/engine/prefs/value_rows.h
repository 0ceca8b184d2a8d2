// The store's value reader: rows of (key, type tag, value, checksum) back into typed values, and which rows
// do not read as the value they were written as.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/sqlite_handle.h"

namespace engine {

// Reads the value in column `value_column` of `row` written under `type`: none (with *reason) when the tag is
// unknown, the stored kind does not fit the tag, an int is out of range, or - when `sum` is given - the
// checksum does not match.
std::optional<PrefValue> DecodeValue(std::string_view key, std::int64_t type, const SqliteStatement& row,
                                     int value_column, std::optional<std::int64_t> sum, std::string* reason);

// A row of the prefs table that does not read back.
struct DamagedRow {
    std::int64_t rowid = 0;
    std::string key;
    std::string reason;
};

struct ValueRows {
    std::map<std::string, PrefValue, std::less<>> values;
    std::vector<DamagedRow> damaged;
    int code = SQLITE_DONE;  // SQLITE_DONE once every row was read, else the failing code
};

// Every row of the prefs table. `checked`: rows carry a checksum (a row without one is damaged); unchecked
// rows come from a store of the first version, before checksums.
ValueRows ReadValueRows(sqlite3* db, bool checked);

}  // namespace engine
