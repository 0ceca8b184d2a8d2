// Recognising, creating and upgrading the schema of the store's files.
#include "engine/prefs/store_schema.h"

#include <map>
#include <vector>

#include "engine/prefs/value_checksum.h"

namespace engine {

namespace {

// The create scripts below repeat these numbers in their user_version lines, and the two must
// change together. Otherwise a newly created file would be reported as Damaged at its next
// inspection.
constexpr int kMainVersion = 2;
constexpr int kCopiesVersion = 1;

// The column names and their order must match the list in InspectMainSchema. The table
// damaged_rows has almost no constraints, so a row that breaks the rules of prefs still fits in.
// The first generation row is 0 with its complement -1, which ReadGeneration accepts.
constexpr const char* kCreateMain =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, sum INTEGER);"
    "CREATE TABLE damaged_rows (key, type, value, sum, found INTEGER NOT NULL);"
    "CREATE TABLE generation (value INTEGER NOT NULL, check_value INTEGER NOT NULL);"
    "INSERT INTO generation VALUES (0, -1);"
    "PRAGMA user_version=2";
// The primary key allows one copy per key and flush, which the INSERT OR REPLACE of
// StoreCopies::Record relies on.
constexpr const char* kCreateCopies =
    "CREATE TABLE copies (key TEXT NOT NULL, gen INTEGER NOT NULL, type INTEGER NOT NULL, value, "
    "sum INTEGER NOT NULL, saved_at INTEGER NOT NULL, PRIMARY KEY (key, gen));"
    "CREATE TABLE generation (value INTEGER NOT NULL, check_value INTEGER NOT NULL);"
    "INSERT INTO generation VALUES (0, -1);"
    "PRAGMA user_version=1";

// Both the found and the expected tables are sorted maps, so one comparison tells whether a schema
// matches exactly, with no table or column extra or lacking.
struct Tables {
    std::map<std::string, std::string> columns;  // table name -> its columns, comma-separated
    // Stays SQLITE_DONE when the whole schema was read. With any other code the columns are
    // incomplete and must not be compared.
    int code = SQLITE_DONE;
};

Tables ReadTables(SqliteConnection& db) {
    Tables tables;
    // Tables that SQLite keeps for itself, such as sqlite_stat1, are left out, because they would
    // make a good schema look unexpected.
    SqliteStatement names(db.Get(),
                          "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    std::vector<std::string> found;
    int code = names.Step();
    for (; code == SQLITE_ROW; code = names.Step()) {
        found.push_back(names.ColumnBytes(0));
    }
    if (code != SQLITE_DONE) {
        tables.code = code;
        return tables;
    }
    for (const std::string& name : found) {
        SqliteStatement columns(db.Get(), "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
        columns.BindBytes(1, name);
        std::string list;
        for (code = columns.Step(); code == SQLITE_ROW; code = columns.Step()) {
            list += list.empty() ? "" : ",";
            list += columns.ColumnBytes(0);
        }
        if (code != SQLITE_DONE) {
            tables.code = code;
            return tables;
        }
        tables.columns[name] = list;
    }
    return tables;
}

// Gives text such as "generation(value,check_value), prefs(key,type,value)" for the message about
// an unexpected schema.
std::string Describe(const Tables& tables) {
    std::string text;
    for (const auto& [name, columns] : tables.columns) {
        text += text.empty() ? "" : ", ";
        text += name + "(" + columns + ")";
    }
    return text;
}

// Keeps SQLite's code in the result, so a schema that could not be read stays distinct from one
// that was read and is wrong.
SchemaCheck Unreadable(SqliteConnection& db, int code) {
    return {SchemaState::Unreadable,
            "cannot read the schema: " + DescribeSqliteError(code, db.ErrorMessage()), code};
}

}  // namespace

// A state is given only when the tables and the version number agree; every other combination ends
// as Damaged. The function only reads, and acting on the state is left to the caller.
SchemaCheck InspectMainSchema(SqliteConnection& db) {
    const Tables tables = ReadTables(db);
    if (tables.code != SQLITE_DONE) {
        return Unreadable(db, tables.code);
    }
    int code = SQLITE_OK;
    const std::string version = db.QueryText("PRAGMA user_version", &code);
    if (code != SQLITE_OK) {
        return Unreadable(db, code);
    }
    // SQLite reports version 0 for a file where none was set. No tables but another version is not
    // a new file and falls through to Damaged.
    if (tables.columns.empty() && version == "0") {
        return {SchemaState::Missing, {}, SQLITE_OK};
    }
    const std::map<std::string, std::string> first = {{"prefs", "key,type,value"}};
    const std::map<std::string, std::string> current = {{"prefs", "key,type,value,sum"},
                                                        {"damaged_rows", "key,type,value,sum,found"},
                                                        {"generation", "value,check_value"}};
    if (tables.columns == current && version == std::to_string(kMainVersion)) {
        return {SchemaState::Current, {}, SQLITE_OK};
    }
    if (tables.columns == first && version == "1") {
        return {SchemaState::Version1, {}, SQLITE_OK};
    }
    // This is the first layout without its version number, as left by a creation that stopped
    // before writing it. It counts as such only while prefs is empty, because CreateMainSchema
    // drops that table; with rows in it, or a count that fails, the result is Damaged.
    if (tables.columns == first && version == "0" &&
        db.QueryText("SELECT count(*) FROM prefs", &code) == "0" && code == SQLITE_OK) {
        return {SchemaState::Interrupted, {}, SQLITE_OK};
    }
    return {SchemaState::Damaged,
            "unexpected schema version " + version + " with the tables " + Describe(tables), SQLITE_OK};
}

// The drop serves the Interrupted state, where an empty prefs would make CREATE TABLE fail. No
// transaction is begun here, so the caller needs one around the call to get all of the schema or
// none.
int CreateMainSchema(SqliteConnection& db) {
    const int code = db.Exec("DROP TABLE IF EXISTS prefs");
    return code != SQLITE_OK ? code : db.Exec(kCreateMain);
}

// Upgrades in a fixed order: read the rows, extend the schema, add checksums to the good rows,
// move the bad ones aside, and set the version last. It returns at the first failure without
// undoing anything, so it must run inside a transaction that the caller rolls back. The rows read
// are handed back through *rows.
int MigrateMainFromVersion1(SqliteConnection& db, ValueRows* rows, std::int64_t now) {
    *rows = ReadValueRows(db.Get(), false);
    if (rows->code != SQLITE_DONE) {
        return rows->code;
    }
    int code = db.Exec(
        "ALTER TABLE prefs ADD COLUMN sum INTEGER;"
        "CREATE TABLE damaged_rows (key, type, value, sum, found INTEGER NOT NULL);"
        "CREATE TABLE generation (value INTEGER NOT NULL, check_value INTEGER NOT NULL);"
        "INSERT INTO generation VALUES (0, -1)");
    if (code != SQLITE_OK) {
        return code;
    }
    // Only rows that decoded get a checksum; giving one to a bad row would make it pass as good
    // later.
    SqliteStatement update(db.Get(), "UPDATE prefs SET sum = ?1 WHERE key = ?2");
    for (const auto& [key, value] : rows->values) {
        update.BindInt(1, ValueChecksum(key, value));
        update.BindBytes(2, key);
        code = update.Run();
        if (code != SQLITE_DONE) {
            return code;
        }
    }
    // Needs the schema change above: it fills damaged_rows and reads the sum column, which is
    // still NULL for these rows.
    code = MoveRowsAside(db, rows->damaged, now);
    if (code != SQLITE_OK) {
        return code;
    }
    return db.Exec(("PRAGMA user_version=" + std::to_string(kMainVersion)).c_str());
}

// Each row is copied before it is deleted, and a failed copy stops the work before the delete.
// Rows are found by rowid, which works even when the key itself is damaged. An empty list changes
// nothing and gives SQLITE_OK.
int MoveRowsAside(SqliteConnection& db, const std::vector<DamagedRow>& rows, std::int64_t now) {
    SqliteStatement copy(
        db.Get(), "INSERT INTO damaged_rows SELECT key, type, value, sum, ?2 FROM prefs WHERE rowid = ?1");
    SqliteStatement remove(db.Get(), "DELETE FROM prefs WHERE rowid = ?1");
    for (const DamagedRow& row : rows) {
        copy.BindInt(1, row.rowid);
        // Fills the found column, the last one of damaged_rows.
        copy.BindInt(2, now);
        int code = copy.Run();
        if (code == SQLITE_DONE) {
            remove.BindInt(1, row.rowid);
            code = remove.Run();
        }
        if (code != SQLITE_DONE) {
            return code;
        }
    }
    return SQLITE_OK;
}

// Knows a single version and has no Interrupted state, since StoreCopies creates this schema in
// one transaction.
SchemaCheck InspectCopiesSchema(SqliteConnection& db) {
    const Tables tables = ReadTables(db);
    if (tables.code != SQLITE_DONE) {
        return Unreadable(db, tables.code);
    }
    int code = SQLITE_OK;
    const std::string version = db.QueryText("PRAGMA user_version", &code);
    if (code != SQLITE_OK) {
        return Unreadable(db, code);
    }
    if (tables.columns.empty() && version == "0") {
        return {SchemaState::Missing, {}, SQLITE_OK};
    }
    const std::map<std::string, std::string> current = {{"copies", "key,gen,type,value,sum,saved_at"},
                                                        {"generation", "value,check_value"}};
    if (tables.columns == current && version == std::to_string(kCopiesVersion)) {
        return {SchemaState::Current, {}, SQLITE_OK};
    }
    return {SchemaState::Damaged,
            "unexpected schema version " + version + " with the tables " + Describe(tables), SQLITE_OK};
}

// Meant for the Missing state only: with one of the tables already there, CREATE TABLE fails.
int CreateCopiesSchema(SqliteConnection& db) {
    return db.Exec(kCreateCopies);
}

// The number is stored beside its bitwise complement, so 41 must come with -42. A changed value,
// no row or more than one row gives an empty result instead of a wrong flush number.
std::optional<std::int64_t> ReadGeneration(SqliteConnection& db) {
    SqliteStatement rows(db.Get(), "SELECT value, check_value FROM generation");
    std::optional<std::int64_t> generation;
    int count = 0;
    for (int code = rows.Step(); code == SQLITE_ROW; code = rows.Step()) {
        ++count;
        // The types are checked first because SQLite turns text or NULL into a number when asked
        // for an integer.
        if (rows.ColumnType(0) == SQLITE_INTEGER && rows.ColumnType(1) == SQLITE_INTEGER &&
            rows.ColumnInt(1) == ~rows.ColumnInt(0)) {
            generation = rows.ColumnInt(0);
        }
    }
    return count == 1 ? generation : std::nullopt;
}

// The delete and the insert belong in the caller's transaction; a stop between them would
// otherwise leave the table empty, which ReadGeneration rejects.
int WriteGeneration(SqliteConnection& db, std::int64_t generation) {
    // Replaced whole, so that a table that lost its row gets one again.
    int code = db.Exec("DELETE FROM generation");
    if (code != SQLITE_OK) {
        return code;
    }
    SqliteStatement insert(db.Get(), "INSERT INTO generation VALUES (?1, ?2)");
    insert.BindInt(1, generation);
    insert.BindInt(2, ~generation);
    code = insert.Run();
    // Callers compare with SQLITE_OK, so the SQLITE_DONE of a finished insert is translated.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace engine
