// Reading the prefs table: type tags, the kinds SQLite stored and the checksums must all agree.
#include "engine/prefs/value_rows.h"

#include <limits>

#include "engine/prefs/value_checksum.h"

namespace engine {

// Rows of the prefs table are sorted into good values and damaged rows, and one bad row does not
// stop the read. ReadValueRows steps through the table and hands each row with a new key to
// DecodeValue, which matches the type tag against the storage kind, converts, and then compares
// the checksum. A failure leaves its reason in *reason, which ends up beside the rowid in the
// damaged list. Without a sum the checksum test is skipped.
std::optional<PrefValue> DecodeValue(std::string_view key, std::int64_t type, const SqliteStatement& row,
                                     int value_column, std::optional<std::int64_t> sum, std::string* reason) {
    const int storage = row.ColumnType(value_column);
    std::optional<PrefValue> value;
    if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
        const std::int64_t number = row.ColumnInt(value_column);
        // An int outside the range leaves value empty instead of wrapping: 2147483648 is reported
        // as not fitting its tag.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            value = static_cast<int>(number);
        }
    } else if (type == static_cast<int>(PrefType::Float) &&
               (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        value = static_cast<float>(row.ColumnDouble(value_column));
    } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_NULL) {
        // SQLite has no NaN: a bound NaN is stored as NULL.
        value = std::numeric_limits<float>::quiet_NaN();
    } else if (type == static_cast<int>(PrefType::String) &&
               (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        value = row.ColumnBytes(value_column);
    }
    // Unknown tags, unfitting kinds and out-of-range ints all arrive here with no value.
    if (!value) {
        *reason = "type tag " + std::to_string(type) + " does not fit the value stored";
        return std::nullopt;
    }
    // The sum is computed from the converted value, not the raw column, so each conversion above
    // must give back exactly what was hashed on writing.
    if (sum && ValueChecksum(key, *value) != *sum) {
        *reason = "the checksum does not match";
        return std::nullopt;
    }
    return value;
}

ValueRows ReadValueRows(sqlite3* db, bool checked) {
    ValueRows rows;
    SqliteStatement statement(db, checked ? "SELECT rowid, key, type, value, sum FROM prefs"
                                          : "SELECT rowid, key, type, value FROM prefs");
    int code = statement.Step();
    for (; code == SQLITE_ROW; code = statement.Step()) {
        std::string key = statement.ColumnBytes(1);
        std::optional<std::int64_t> sum;
        std::string reason;
        // Column 4 exists only in the checked query, so checked has to be tested first.
        if (checked && statement.ColumnType(4) != SQLITE_INTEGER) {
            rows.damaged.push_back({statement.ColumnInt(0), std::move(key), "it has no checksum"});
            continue;
        }
        if (checked) {
            sum = statement.ColumnInt(4);
        }
        // A key stored twice can only come from a damaged index: the first one read wins, the rest go aside.
        std::optional<PrefValue> value =
            rows.values.contains(key) ? std::nullopt
                                      : DecodeValue(key, statement.ColumnInt(2), statement, 3, sum, &reason);
        // DecodeValue sets a reason on every failure, so an empty one means it was skipped for a
        // key already read. Only rows that decoded occupy a key: if the first of two is damaged,
        // the second can still supply the value.
        if (!value) {
            rows.damaged.push_back({statement.ColumnInt(0), std::move(key),
                                    reason.empty() ? std::string("its key is stored twice") : reason});
            continue;
        }
        rows.values.emplace(std::move(key), std::move(*value));
    }
    // A failing step also ends the loop, with the rows read so far kept. The result is complete
    // only when code is SQLITE_DONE.
    rows.code = code;
    return rows;
}

}  // namespace engine
