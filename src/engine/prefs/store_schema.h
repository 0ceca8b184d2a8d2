// The tables of the store's two files, how a file's schema is recognised, created in one transaction, and
// brought up from the first version (values without checksums).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/prefs/sqlite_handle.h"
#include "engine/prefs/value_rows.h"

namespace engine {

enum class SchemaState {
    Missing,      // no tables yet: a new file
    Interrupted,  // an empty prefs table without a version: a creation by an earlier version stopped there
    Version1,     // prefs without checksums
    Current,
    Damaged,     // anything else (problem says what)
    Unreadable,  // the schema could not be read (code says why)
};

struct SchemaCheck {
    SchemaState state = SchemaState::Missing;
    std::string problem;
    int code = SQLITE_OK;
};

// The main file: prefs (key, type, value, sum), damaged_rows (rows kept aside as they were found, with the
// time they were found) and generation (the number of the latest flush).
SchemaCheck InspectMainSchema(SqliteConnection& db);
// Creates the current tables (an Interrupted file's empty table is replaced). Run inside a transaction.
int CreateMainSchema(SqliteConnection& db);
// Adds the checksums to a first-version file: each row that reads gets its checksum, the others are moved
// to damaged_rows (returned in *rows). Run inside a transaction.
int MigrateMainFromVersion1(SqliteConnection& db, ValueRows* rows, std::int64_t now);
// Moves the given rows of prefs to damaged_rows unchanged, byte for byte. Run inside a transaction.
int MoveRowsAside(SqliteConnection& db, const std::vector<DamagedRow>& rows, std::int64_t now);

// The copies file: copies (key, gen, type, value, sum, saved_at) and generation.
SchemaCheck InspectCopiesSchema(SqliteConnection& db);
int CreateCopiesSchema(SqliteConnection& db);

// The flush number kept in a file's generation table; none when it is missing or does not read.
std::optional<std::int64_t> ReadGeneration(SqliteConnection& db);
int WriteGeneration(SqliteConnection& db, std::int64_t generation);

}  // namespace engine
