// The copies file: opening and repairing it, reading the copies back through their checksums, and
// recording each flush.
#include "engine/prefs/store_copies.h"

#include "engine/prefs/damaged_file.h"
#include "engine/prefs/store_schema.h"
#include "engine/prefs/value_checksum.h"
#include "engine/prefs/value_rows.h"
#include "platform/services.h"

namespace engine {

namespace {

// The value column is declared without a type, so SQLite keeps what is bound here as it comes: an
// integer, a real or bytes. Any alternative of PrefValue other than int, float and std::string
// would make the std::get in the last branch throw.
void BindValue(SqliteStatement& statement, int index, const PrefValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        statement.BindInt(index, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        // Every finite float fits a double exactly, so converting back gives the same float and
        // its checksum can still match.
        statement.BindDouble(index, static_cast<double>(*real));
    } else {
        statement.BindBytes(index, std::get<std::string>(value));
    }
}

}  // namespace

// Works in up to three steps: finish a move that an earlier run left half done, open the file,
// and, if it turns out damaged, move it aside and open once more on the free path. The second
// OpenFile is not followed by another move, so a disk that keeps yielding bad files cannot make
// this loop.
bool StoreCopies::Open(const std::filesystem::path& file) {
    std::string problem;
    std::string move_error;
    // Runs before the file is opened, so that SQLite does not meet a half-moved set of files. A
    // returned path means a move was completed, and an error alone also enters the branch; only
    // the error stops the open.
    if (!FinishInterruptedMoveAside(file, &move_error, options_.after_aside_rename).empty() ||
        !move_error.empty()) {
        platform::LogWarning("Preferences: finished moving the damaged copies " + Quote(file) + " aside" +
                             (move_error.empty() ? std::string() : " (" + move_error + ")"));
        if (!move_error.empty()) {
            return false;
        }
    }
    if (OpenFile(file, &problem)) {
        return true;
    }
    // An empty problem is OpenFile's sign that the disk refused. The file may be perfectly good
    // then, so it must stay where it is.
    if (file_.IsOpen() || problem.empty()) {
        return false;
    }
    // Damaged: the copies are only a second line, so they go aside and begin again from the main file.
    const std::filesystem::path aside =
        MoveDamagedDatabaseAside(file, &move_error, options_.after_aside_rename);
    if (aside.empty()) {
        platform::LogError("Preferences: the copies " + Quote(file) + " are damaged (" + problem +
                           ") and could not be moved aside (" + move_error + "); saves go on without copies");
        return false;
    }
    platform::LogError("Preferences: the copies " + Quote(file) + " are damaged (" + problem +
                       "); moved them to " + Quote(aside) + " and began them again");
    // The old file is gone from this path, so this creates an empty one whose flush number starts
    // at 0.
    return OpenFile(file, &problem);
}

// True when open; false with *problem empty when the disk refused (logged), or set when the file is damaged.
bool StoreCopies::OpenFile(const std::filesystem::path& file, std::string* problem) {
    platform::StoreProblem why = platform::StoreProblem::None;
    problem->clear();
    std::string reason;
    const OpenResult result = file_.Open(file, &reason, &why);
    if (result == OpenResult::Unavailable) {
        platform::LogError("Preferences: cannot use the copies " + Quote(file) + " (" + reason +
                           "); saves go on without copies");
        return false;
    }
    if (result == OpenResult::Damaged) {
        *problem = reason;
        return false;
    }
    const SchemaCheck schema = InspectCopiesSchema(file_.Db());
    std::string failure;
    // One transaction covers the tables, the first generation row and the version number. A stop
    // in the middle leaves none of them, and the next start finds the schema Missing again.
    if (schema.state == SchemaState::Missing) {
        if (file_.Transaction(
                "cannot create the copies", [this] { return CreateCopiesSchema(file_.Db()); }, &failure) !=
            SQLITE_OK) {
            platform::LogError("Preferences: " + failure + " in " + Quote(file) +
                               "; saves go on without copies");
            file_.CloseKeepingLog();
            return false;
        }
    } else if (schema.state != SchemaState::Current) {
        *problem = schema.problem;
        file_.CloseKeepingLog();
        return false;
    }
    // This also reads a file created a moment ago, whose seeded row gives 0. A number that fails
    // its check counts as damage, because nobody could tell which flush the copies belong to.
    const std::optional<std::int64_t> generation = ReadGeneration(file_.Db());
    if (!generation) {
        *problem = "its flush number does not read";
        file_.CloseKeepingLog();
        return false;
    }
    generation_ = *generation;
    return true;
}

// A count that fails also answers true, so true does not prove that the table was read.
bool StoreCopies::IsEmpty() {
    int code = SQLITE_OK;
    return file_.Db().QueryText("SELECT count(*) FROM copies", &code) == "0" || code != SQLITE_OK;
}

std::vector<StoreCopies::Copy> StoreCopies::Of(std::string_view key) {
    std::vector<Copy> copies;
    if (!IsOpen()) {
        return copies;
    }
    // The newest flush comes first, and the result keeps that order because rows are appended as
    // they arrive.
    SqliteStatement rows(
        file_.Db().Get(),
        "SELECT gen, saved_at, type, value, sum FROM copies WHERE key = ?1 ORDER BY gen DESC");
    rows.BindBytes(1, key);
    for (int code = rows.Step(); code == SQLITE_ROW; code = rows.Step()) {
        std::string reason;
        // The key goes into the decoding with the value, since Record computes the checksum over
        // both.
        std::optional<PrefValue> value =
            DecodeValue(key, rows.ColumnInt(2), rows, 3, rows.ColumnInt(4), &reason);
        if (!value) {
            platform::LogWarning("Preferences: a copy of '" + std::string(key) + "' from flush " +
                                 std::to_string(rows.ColumnInt(0)) + " does not read (" + reason +
                                 "); skipped");
            // One bad copy does not hide the older ones: they are what a caller falls back to.
            continue;
        }
        copies.push_back({rows.ColumnInt(0), rows.ColumnInt(1), std::move(*value)});
    }
    return copies;
}

// Rows arrive grouped by key with the newest flush first, so the first one that decodes wins. With
// copies from flushes 9, 7 and 4 where 9 is bad, 9 is passed over, 7 is kept and 4 is skipped
// without being decoded.
std::map<std::string, StoreCopies::Copy, std::less<>> StoreCopies::Newest() {
    std::map<std::string, Copy, std::less<>> newest;
    if (!IsOpen()) {
        return newest;
    }
    SqliteStatement rows(file_.Db().Get(),
                         "SELECT key, gen, saved_at, type, value, sum FROM copies ORDER BY key, gen DESC");
    for (int code = rows.Step(); code == SQLITE_ROW; code = rows.Step()) {
        std::string key = rows.ColumnBytes(0);
        if (newest.contains(key)) {
            continue;
        }
        std::string reason;
        std::optional<PrefValue> value =
            DecodeValue(key, rows.ColumnInt(3), rows, 4, rows.ColumnInt(5), &reason);
        if (value) {
            // The key may be moved away only here, after DecodeValue has used it.
            newest.emplace(std::move(key), Copy{rows.ColumnInt(1), rows.ColumnInt(2), std::move(*value)});
        }
    }
    return newest;
}

// Everything happens in one transaction, so the file holds either the whole flush or nothing of
// it. Values are passed as pointers and are read during the call, so they must stay alive until it
// returns.
bool StoreCopies::Record(std::int64_t generation, std::int64_t saved_at, bool cleared,
                         const std::vector<Change>& changes, std::string* problem) {
    // Running without copies is an accepted state, not a failure, so the caller gets true and
    // *problem stays untouched.
    if (!IsOpen()) {
        return true;
    }
    SqliteConnection& db = file_.Db();
    const int code = file_.Transaction(
        "cannot record the copies",
        [&] {
            // The clearing comes before the changes, so values set in the same flush after a clear
            // survive it.
            int result = cleared ? db.Exec("DELETE FROM copies") : SQLITE_OK;
            // The primary key is key and gen together, so recording the same flush number again
            // overwrites its copy instead of failing.
            SqliteStatement insert(db.Get(),
                                   "INSERT OR REPLACE INTO copies (key, gen, type, value, sum, saved_at) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            // Keeps the newest ?2 flush numbers of one key. With copies from 3, 5 and 8 and a new
            // one from 12, the inner query yields 12, 8 and 5, and 3 is deleted.
            SqliteStatement trim(db.Get(),
                                 "DELETE FROM copies WHERE key = ?1 AND gen NOT IN "
                                 "(SELECT gen FROM copies WHERE key = ?1 ORDER BY gen DESC LIMIT ?2)");
            SqliteStatement drop(db.Get(), "DELETE FROM copies WHERE key = ?1");
            for (const auto& [key, value] : changes) {
                // The first failure ends the loop, and its code makes Transaction roll back.
                if (result != SQLITE_OK) {
                    break;
                }
                if (value == nullptr) {
                    drop.BindBytes(1, key);
                    result = drop.Run();
                } else {
                    insert.BindBytes(1, key);
                    insert.BindInt(2, generation);
                    insert.BindInt(3, static_cast<int>(TypeOf(*value)));
                    BindValue(insert, 4, *value);
                    insert.BindInt(5, ValueChecksum(key, *value));
                    insert.BindInt(6, saved_at);
                    result = insert.Run();
                    // Trimming follows the insert so that the new copy counts among those kept.
                    if (result == SQLITE_DONE) {
                        trim.BindBytes(1, key);
                        trim.BindInt(2, static_cast<std::int64_t>(kKept));
                        result = trim.Run();
                    }
                }
                // A finished statement reports SQLITE_DONE, while the check at the top of the loop
                // and the return below expect SQLITE_OK. Without this the loop would stop after
                // its first change.
                result = result == SQLITE_DONE ? SQLITE_OK : result;
            }
            // The flush number commits together with its copies, so it cannot run ahead of them.
            // It advances even when the flush changed no key.
            return result == SQLITE_OK ? WriteGeneration(db, generation) : result;
        },
        problem);
    if (code != SQLITE_OK) {
        return false;
    }
    // Set only after the commit, so a failed Record leaves Generation() at the last flush that is
    // really in the file.
    generation_ = generation;
    // Must stay outside the transaction: SQLite refuses a checkpoint on a connection that is in
    // the middle of a write.
    file_.AfterCommit();
    return true;
}

}  // namespace engine
