// SQLite preference store: open and repair, the in-memory cache, the flush transaction and its copies.
#include "engine/prefs/sqlite_preference_store.h"

#include <algorithm>
#include <system_error>

#include "engine/prefs/damaged_file.h"
#include "engine/prefs/store_schema.h"
#include "engine/prefs/value_checksum.h"
#include "platform/services.h"

namespace engine {

namespace {

// Keeps preferences in an in-memory map that serves the reads, and records what changed so that
// Flush can write it to SQLite in one transaction. Opening first finishes an interrupted move of a
// damaged file, then reads the main file, then opens the copies and uses them to fill in what the
// main file lost. Setters touch only the map, the set of dirty keys and the erase-all flag; these
// marks are cleared once a commit has succeeded. A flush number, kept in the main file and passed
// along with each batch of copies, decides which of the two files is newer. When the disk cannot
// be used, the same map keeps working in memory and a later Flush may open the store again.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Widening a float to double is exact, so the stored number converts back to the same float. A
// string is bound without being copied, so the value must outlive the Run() that follows.
void BindValue(SqliteStatement& statement, int index, const PrefValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        statement.BindInt(index, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        statement.BindDouble(index, static_cast<double>(*real));
    } else {
        statement.BindBytes(index, std::get<std::string>(value));
    }
}

}  // namespace

std::filesystem::path SqlitePreferenceStore::FileIn(const std::filesystem::path& data_dir) {
    return data_dir / kFileName;
}

// "save/preferences.sqlite" gives "save/preferences-copies.sqlite"; a bare file name gives a bare
// copies name, so both files stay in the working directory.
std::filesystem::path SqlitePreferenceStore::CopiesFileOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() / kCopiesFileName
                                  : std::filesystem::path(kCopiesFileName);
}

// Both file objects are built from the member options_, not from the parameter, which has been
// moved from by then. This relies on options_ being declared before main_ and copies_ in the
// class.
SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, SqliteStoreOptions options)
    : file_(std::move(file)), options_(std::move(options)), main_(options_), copies_(options_) {
    // Counts the opening below as a try, so if it fails, the first retry from Flush waits a full
    // retry_interval.
    last_try_ = std::chrono::steady_clock::now();
    Open();
}

// A store that is in memory only is not retried at shutdown, and copies that lag behind do not
// cause a flush by themselves; the next open deals with them only if it finds a reason to. A
// failed last flush is logged by Flush, and its result is dropped here.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (main_.IsOpen() && (dirty_all_ || !dirty_keys_.empty())) {
        Flush();
    }
}

// The order matters: an unfinished move must be completed before the main file is touched, and the
// restore needs both the values read from the main file and the opened copies. Every failing exit
// goes through Unavailable, so a false return leaves no connection or cached value behind.
bool SqlitePreferenceStore::Open() {
    std::string problem;
    platform::StoreProblem why = platform::StoreProblem::Other;
    bool created = false;
    if (!FinishMoveAside(&problem)) {
        Unavailable(problem, why);
        return false;
    }
    OpenResult result = OpenMain(&problem, &why, &created);
    bool replaced = false;
    // Damage gets one replacement attempt. After the move, OpenMain runs again on the now free
    // path; if that also reports damage, the store becomes unavailable rather than looping.
    // MoveAside returns nothing, so an empty moved_aside_ is the sign that the move failed and the
    // damaged file must not be replaced.
    if (result == OpenResult::Damaged) {
        MoveAside(problem);
        if (moved_aside_.empty()) {
            Unavailable(problem, platform::StoreProblem::Other);
            return false;
        }
        replaced = true;
        result = OpenMain(&problem, &why, &created);
    }
    if (result != OpenResult::Ok) {
        Unavailable(problem, why);
        return false;
    }
    // A failure to open the copies does not fail the store; the later steps check copies_.IsOpen()
    // instead.
    if (options_.keep_copies) {
        copies_.Open(CopiesFileOf(file_));
    }
    RestoreFromCopies(replaced, created);
    status_.problem = platform::StoreProblem::None;
    status_.detail.clear();
    status_.opened = true;
    main_.StartCheckpoints();
    if (copies_.IsOpen()) {
        copies_.StartCheckpoints();
    }
    return true;
}

// Drops everything tied to the disk and leaves the store in memory-only mode. The cache is emptied
// too, so TryReopen has to set the session's values aside before it calls Open.
void SqlitePreferenceStore::Unavailable(const std::string& problem, platform::StoreProblem why) {
    // A retry that meets the same refusal says nothing new.
    const bool repeated = !status_.opened && status_.detail == problem;
    // Statements belong to the connection, so they are finalized before it is closed.
    upsert_ = {};
    delete_ = {};
    delete_all_ = {};
    copies_.Close();
    main_.CloseKeepingLog();
    values_.clear();
    status_.problem = why == platform::StoreProblem::None ? platform::StoreProblem::Other : why;
    status_.detail = problem;
    status_.opened = false;
    if (repeated) {
        return;
    }
    platform::LogError("Preferences: cannot use the store " + Quote(file_) + " (" + problem +
                       "); settings and saves are kept in memory only, and each flush tries the disk again");
}

OpenResult SqlitePreferenceStore::OpenMain(std::string* problem, platform::StoreProblem* why, bool* created) {
    const OpenResult opened = main_.Open(file_, problem, why);
    if (opened != OpenResult::Ok) {
        return opened;
    }
    SqliteConnection& db = main_.Db();
    // The message and the system error are read from the live connection, so both are collected
    // before the statements are dropped and the connection is closed. The result code then decides
    // between Damaged, which lets Open replace the file, and Unavailable, which leaves it in
    // place.
    auto fail = [&](int code, const std::string& what) {
        *problem = what + ": " + DescribeSqliteError(code, db.ErrorMessage());
        *why = ClassifyFailure(code, sqlite3_system_errno(db.Get()));
        upsert_ = {};
        delete_ = {};
        delete_all_ = {};
        main_.CloseKeepingLog();
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    const SchemaCheck schema = InspectMainSchema(db);
    const std::int64_t now = NowSeconds();
    std::string failure;
    ValueRows rows;
    *created = false;
    switch (schema.state) {
        case SchemaState::Missing:
        case SchemaState::Interrupted:
            // The whole schema in one transaction: a stop half way leaves no half-made store behind.
            if (main_.Transaction(
                    "cannot create the tables", [&] { return CreateMainSchema(db); }, &failure) !=
                SQLITE_OK) {
                return fail(db.Exec("SELECT 1"), failure);
            }
            *created = true;
            break;
        // The migration fills rows itself, so a file of this version skips the separate read
        // further down. If it fails, rows.code tells whether the cause was damage or only a disk
        // that could not be used.
        case SchemaState::Version1:
            if (main_.Transaction(
                    "cannot add checksums to the values",
                    [&] { return MigrateMainFromVersion1(db, &rows, now); }, &failure) != SQLITE_OK) {
                *problem = failure;
                *why = ClassifyFailure(SQLITE_IOERR, sqlite3_system_errno(db.Get()));
                main_.CloseKeepingLog();
                return IsDamageCode(rows.code) ? OpenResult::Damaged : OpenResult::Unavailable;
            }
            platform::LogInfo("Preferences: added checksums to the " + std::to_string(rows.values.size()) +
                              " value(s) of " + Quote(file_));
            break;
        case SchemaState::Current:
            break;
        case SchemaState::Damaged:
            *problem = schema.problem;
            main_.CloseKeepingLog();
            return OpenResult::Damaged;
        case SchemaState::Unreadable:
            *problem = schema.problem;
            *why = ClassifyFailure(schema.code, sqlite3_system_errno(db.Get()));
            main_.CloseKeepingLog();
            return IsDamageCode(schema.code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (schema.state != SchemaState::Version1) {
        rows = ReadValueRows(db.Get(), true);
        // SQLITE_DONE means the read reached the last row. Any other code means the list may be
        // partial, and accepting it would make the unread keys look as if they had never been
        // saved.
        if (rows.code != SQLITE_DONE) {
            return fail(rows.code, "cannot read the values");
        }
        // All damaged rows move in one transaction, or none do. If that fails the result is
        // Unavailable and not Damaged, so a file whose other values still read is not replaced.
        if (!rows.damaged.empty() &&
            main_.Transaction(
                "cannot move damaged values aside", [&] { return MoveRowsAside(db, rows.damaged, now); },
                &failure) != SQLITE_OK) {
            *problem = failure;
            *why = ClassifyFailure(SQLITE_IOERR, sqlite3_system_errno(db.Get()));
            main_.CloseKeepingLog();
            return OpenResult::Unavailable;
        }
    }
    const std::optional<std::int64_t> generation = ReadGeneration(db);
    if (!generation) {
        platform::LogWarning("Preferences: the flush number of " + Quote(file_) +
                             " does not read; the copies decide what is newest");
    }
    // With 0 in place of an unreadable number, every copy from flush 1 onward counts as newer, so
    // RestoreFromCopies takes each one that differs from the cached value.
    generation_ = generation.value_or(0);
    values_ = std::move(rows.values);
    found_damaged_ = std::move(rows.damaged);
    for (const DamagedRow& row : found_damaged_) {
        platform::LogError("Preferences: the value of '" + row.key + "' in " + Quote(file_) +
                           " does not read (" + row.reason + "); kept as it was in the table damaged_rows");
    }
    if (!PrepareStatements()) {
        return fail(upsert_.PrepareCode(), "cannot prepare the store's statements");
    }
    return OpenResult::Ok;
}

// Must run after the schema step, because SQLite compiles a statement against tables that already
// exist. The upsert keeps one row per key: saving an existing key updates its type, value and
// checksum in place instead of failing on the conflict.
bool SqlitePreferenceStore::PrepareStatements() {
    upsert_ = SqliteStatement(main_.Db().Get(),
                              "INSERT INTO prefs (key, type, value, sum) VALUES (?1, ?2, ?3, ?4) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, "
                              "sum = excluded.sum");
    delete_ = SqliteStatement(main_.Db().Get(), "DELETE FROM prefs WHERE key = ?1");
    delete_all_ = SqliteStatement(main_.Db().Get(), "DELETE FROM prefs");
    return upsert_.Valid() && delete_.Valid() && delete_all_.Valid();
}

// Works on the cache first and the disk second: it gathers the values to bring back in restored,
// puts them into values_, writes them to the main file, and last brings the copies up to date if
// they are empty or behind. Each value kept aside or brought back also leaves an entry in repairs_
// for TakeRepairs.
void SqlitePreferenceStore::RestoreFromCopies(bool file_replaced, bool file_created) {
    using Kind = platform::StoreRepair::Kind;
    const std::string kept_file = moved_aside_.string();
    if (!copies_.IsOpen()) {
        if (file_replaced) {
            repairs_.push_back({Kind::FileKeptAside, {}, 0, kept_file});
        }
        for (const DamagedRow& row : found_damaged_) {
            repairs_.push_back({Kind::ValueKeptAside, row.key, 0, "damaged_rows of " + file_.string()});
        }
        return;
    }
    std::map<std::string, PrefValue, std::less<>> restored;
    // A newly created file alone is not a loss, since a first run looks the same. It counts as one
    // only when copies exist: no file and no copies is a fresh start, while no file and copies of
    // 12 keys means the main file disappeared.
    const bool lost_file = file_replaced || (file_created && !copies_.IsEmpty());
    if (lost_file) {
        // Every value comes back as its newest copy: the copies were written after each commit of the file.
        std::int64_t newest = 0;
        for (auto& [key, copy] : copies_.Newest()) {
            newest = std::max(newest, copy.saved_at);
            repairs_.push_back({Kind::ValueRestored, key, copy.saved_at, kept_file});
            restored.emplace(key, std::move(copy.value));
        }
        repairs_.push_back(
            {restored.empty() ? Kind::FileKeptAside : Kind::FileRestored, {}, newest, kept_file});
        platform::LogError("Preferences: " +
                           (file_replaced ? "the damaged store " + Quote(file_)
                                          : "the store " + Quote(file_) + " was missing; it") +
                           (restored.empty() ? std::string(" had no copies")
                                             : " came back from the copies of " +
                                                   std::to_string(restored.size()) + " value(s)"));
    } else {
        for (const DamagedRow& row : found_damaged_) {
            std::vector<StoreCopies::Copy> copies = copies_.Of(row.key);
            // Without a copy the key stays absent from the cache, and the only trace of its value
            // is the row in damaged_rows.
            if (copies.empty()) {
                repairs_.push_back({Kind::ValueKeptAside, row.key, 0, "damaged_rows of " + file_.string()});
                continue;
            }
            platform::LogError("Preferences: '" + row.key + "' came back from its copy of flush " +
                               std::to_string(copies.front().generation));
            repairs_.push_back(
                {Kind::ValueRestored, row.key, copies.front().saved_at, "damaged_rows of " + file_.string()});
            restored.emplace(row.key, std::move(copies.front().value));
        }
        if (copies_.Generation() > generation_) {
            // The file lost flushes that its copies have (its log went missing, or an old file came back).
            for (auto& [key, copy] : copies_.Newest()) {
                const auto current = values_.find(key);
                // With the file at flush 7 and the copies at 9, a key copied at flush 8 is taken
                // if its value differs or is absent from the cache, while a key copied at flush 6
                // is left alone. Keys already in restored are skipped, so a damaged row does not
                // get a second repair entry.
                if (copy.generation > generation_ && !restored.contains(key) &&
                    (current == values_.end() || current->second != copy.value)) {
                    platform::LogError("Preferences: '" + key + "' in " + Quote(file_) +
                                       " is older than its copy of flush " + std::to_string(copy.generation) +
                                       "; the copy takes its place");
                    repairs_.push_back({Kind::ValueRestored, key, copy.saved_at, {}});
                    restored.emplace(key, std::move(copy.value));
                }
            }
        }
    }
    for (auto& [key, value] : restored) {
        values_[key] = value;
    }
    if (!restored.empty()) {
        // Moves the number up to that of the copies before it is written. With the file at 7 and
        // the copies at 9, the next flush becomes 10; staying at 7 would make it 8, and the new
        // values would rank below the older copies at the next open.
        generation_ = std::max(generation_, copies_.Generation());
        if (!WriteRestored(restored)) {
            // The values are in the cache; the next flush writes them.
            for (const auto& [key, value] : restored) {
                dirty_keys_.insert(key);
            }
        }
    }
    if (copies_.IsEmpty() && !values_.empty()) {
        // A new copies file (or the first open since copies were kept) starts from what the file holds.
        copies_behind_ = true;
    }
    if (copies_behind_) {
        std::vector<StoreCopies::Change> changes;
        for (const auto& [key, value] : values_) {
            changes.emplace_back(key, &value);
        }
        std::string problem;
        // The current number is used without raising it, because the main file does not change
        // here. The complete set of values goes along, and a failure keeps copies_behind_ set so
        // that Flush sends the whole set again.
        copies_behind_ = !copies_.Record(generation_, NowSeconds(), true, changes, &problem);
        if (copies_behind_) {
            platform::LogWarning("Preferences: " + problem + "; tried again at the next flush");
        }
    }
}

// Writes the restored values and the raised flush number in one transaction, so the file never
// holds one without the other. Keys and values are bound without copying, which works because the
// map outlives each Run().
bool SqlitePreferenceStore::WriteRestored(const std::map<std::string, PrefValue, std::less<>>& restored) {
    std::string problem;
    const int code = main_.Transaction(
        "cannot write the restored values",
        [&] {
            for (const auto& [key, value] : restored) {
                upsert_.BindBytes(1, key);
                upsert_.BindInt(2, static_cast<int>(TypeOf(value)));
                BindValue(upsert_, 3, value);
                upsert_.BindInt(4, ValueChecksum(key, value));
                const int result = upsert_.Run();
                if (result != SQLITE_DONE) {
                    return result;
                }
            }
            return WriteGeneration(main_.Db(), generation_);
        },
        &problem);
    if (code != SQLITE_OK) {
        platform::LogError("Preferences: " + problem + " to " + Quote(file_));
        return false;
    }
    main_.AfterCommit();
    return true;
}

bool SqlitePreferenceStore::FinishMoveAside(std::string* problem) {
    std::string move_error;
    // There are three outcomes: an error text means the move is still unfinished, a path means it
    // was completed just now, and both empty means there was nothing to finish.
    moved_aside_ = FinishInterruptedMoveAside(file_, &move_error, options_.after_aside_rename);
    if (!move_error.empty()) {
        // Opening the file now would use it without its log: better no disk this run than lost saves.
        *problem =
            "an earlier move of the damaged store stopped part way and cannot be finished: " + move_error;
        return false;
    }
    if (!moved_aside_.empty()) {
        platform::LogError("Preferences: an earlier move of the damaged store " + Quote(file_) +
                           " stopped part way; moved the rest to " + Quote(moved_aside_) +
                           " and started a fresh store");
    }
    return true;
}

void SqlitePreferenceStore::MoveAside(const std::string& problem) {
    std::string move_error;
    moved_aside_ = MoveDamagedDatabaseAside(file_, &move_error, options_.after_aside_rename);
    if (moved_aside_.empty()) {
        platform::LogError("Preferences: the store " + Quote(file_) + " is damaged (" + problem +
                           ") and could not be moved aside (" + move_error + ")");
        return;
    }
    platform::LogError("Preferences: the store " + Quote(file_) + " is damaged (" + problem +
                       "); moved it to " + Quote(moved_aside_) + " and started a fresh store");
}

// Returns true only when saved values from the disk replaced the session's. False covers too
// early, still unusable, and opened but empty, so Flush checks main_.IsOpen() again to tell the
// last case from the others.
bool SqlitePreferenceStore::TryReopen() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_try_ < options_.retry_interval) {
        return false;
    }
    last_try_ = now;
    // Open fills or clears values_, so the session's values are held here meanwhile. If the
    // attempt fails they go back together with the earlier status, and the dirty marks have not
    // been touched.
    std::map<std::string, PrefValue, std::less<>> session = std::move(values_);
    const platform::StoreStatus before = status_;
    values_.clear();
    moved_aside_.clear();
    if (!Open()) {
        values_ = std::move(session);
        status_ = before;
        return false;
    }
    // Repairs count as saved data even when no value could be brought back, so the session's
    // values are written only to a store that held nothing at all.
    if (values_.empty() && repairs_.empty()) {
        // Nothing was saved there: what was set meanwhile is written now.
        values_ = std::move(session);
        for (const auto& [key, value] : values_) {
            dirty_keys_.insert(key);
        }
        platform::LogInfo("Preferences: the store " + Quote(file_) + " can be used again; writing the " +
                          std::to_string(values_.size()) + " value(s) set meanwhile");
        // The store is open now, so the Flush that called this carries on and writes the session's
        // values in the same call.
        return false;
    }
    // The disk holds saved values: they are the player's, and what was set meanwhile never goes over them.
    dirty_keys_.clear();
    dirty_all_ = false;
    ++status_.reloads;
    platform::LogError(
        "Preferences: the store " + Quote(file_) +
        " can be used again and holds saved values; they replace the ones set while it could not "
        "be used");
    return true;
}

// Returns copies of text values only; a copy that holds an int or a float is skipped, so the list
// can be shorter than the number of copies kept.
std::vector<platform::PreferenceCopy> SqlitePreferenceStore::Copies(std::string_view key) {
    std::vector<platform::PreferenceCopy> texts;
    for (StoreCopies::Copy& copy : copies_.Of(key)) {
        if (std::string* text = std::get_if<std::string>(&copy.value)) {
            texts.push_back({std::move(*text), copy.saved_at});
        }
    }
    return texts;
}

// Hands over the list and leaves an empty one behind, so each repair is reported once.
std::vector<platform::StoreRepair> SqlitePreferenceStore::TakeRepairs() {
    return std::exchange(repairs_, {});
}

// The pointer leads into the map. Setting the same key again changes the value behind it, and
// erasing the key, erasing everything or reopening the store makes it invalid.
const PrefValue* SqlitePreferenceStore::FindValue(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// The lookup comes first so that overwriting a known key builds no new key string. The key is
// marked dirty even when the new value equals the old one.
void SqlitePreferenceStore::StoreValue(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (dirty_keys_.find(key) == dirty_keys_.end()) {
        dirty_keys_.emplace(key);
    }
}

// An unknown key is not marked, as there is nothing to delete. A key set and erased between two
// flushes stays marked, and its DELETE then simply matches no row.
void SqlitePreferenceStore::EraseValue(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    if (dirty_keys_.find(key) == dirty_keys_.end()) {
        dirty_keys_.emplace(key);
    }
}

// The earlier marks are dropped because the full delete covers them. Keys set afterwards are
// marked anew, so dirty_keys_ then holds just the changes made after the erase.
void SqlitePreferenceStore::EraseAllValues() {
    values_.clear();
    dirty_keys_.clear();
    dirty_all_ = true;
}

// Runs inside the transaction opened by Flush and stops at the first error, returning its code.
// The full delete must come first: after erasing everything and then setting "volume", the reverse
// order would delete the new row as well.
int SqlitePreferenceStore::WriteDirty(std::int64_t generation) {
    if (dirty_all_) {
        const int code = delete_all_.Run();
        if (code != SQLITE_DONE) {
            return code;
        }
    }
    for (const std::string& key : dirty_keys_) {
        const PrefValue* value = FindValue(key);
        int code = 0;
        // A dirty key that is no longer in the cache was erased, so its row is deleted.
        if (value == nullptr) {
            delete_.BindBytes(1, key);
            code = delete_.Run();
        } else {
            upsert_.BindBytes(1, key);
            upsert_.BindInt(2, static_cast<int>(TypeOf(*value)));
            BindValue(upsert_, 3, *value);
            upsert_.BindInt(4, ValueChecksum(key, *value));
            code = upsert_.Run();
        }
        if (code != SQLITE_DONE) {
            return code;
        }
    }
    return WriteGeneration(main_.Db(), generation);
}

// Changes wait in the cache and reach SQLite here, in one transaction: a key set many times between
// flushes is written once, no write lock is held between frames, and the commit is one fsync of the log.
// The copies follow in their own file; only then is the flush acknowledged. A failed commit is rolled back;
// the cache and the dirty keys stay, so the next Flush writes them again.
bool SqlitePreferenceStore::Flush() {
    if (!main_.IsOpen() && TryReopen()) {
        return false;  // what was asked to be saved was set without the player's saved values: not written
    }
    // Checked again because TryReopen also returns false after opening an empty store, and in that
    // case the flush continues.
    if (!main_.IsOpen()) {
        if (!logged_not_persistent_) {
            platform::LogError("Preferences: flush not possible, the store " + Quote(file_) +
                               " cannot be used; values are kept in memory only");
            logged_not_persistent_ = true;
        }
        return false;
    }
    // Read before the early return below, so a failed background checkpoint is logged even when
    // there is nothing to save.
    if (std::string checkpoint_error = main_.TakeCheckpointError(); !checkpoint_error.empty()) {
        platform::LogWarning("Preferences: background " + checkpoint_error);
    }
    if (!dirty_all_ && dirty_keys_.empty() && !copies_behind_) {
        return status_.problem == platform::StoreProblem::None;
    }
    // The new number is kept only after the commit. If flush 8 fails, generation_ stays at 7 and
    // the next attempt uses 8 again.
    const std::int64_t generation = generation_ + 1;
    std::string problem;
    // When only the copies are behind, the main file is not written and no flush number is used
    // up.
    if (dirty_all_ || !dirty_keys_.empty()) {
        const int code = main_.Transaction(
            "commit failed", [&] { return WriteDirty(generation); }, &problem);
        if (code != SQLITE_OK) {
            status_.problem = ClassifyFailure(code, sqlite3_system_errno(main_.Db().Get()));
            status_.detail = problem;
            platform::LogError("Preferences: flush of " + Quote(file_) + " failed (" + problem +
                               "); the values stay in memory and the next flush tries again");
            return false;
        }
        generation_ = generation;
    }
    status_.problem = platform::StoreProblem::None;
    status_.detail.clear();
    // The copies, after the commit: a copy is never newer than the file, and losing the file loses nothing
    // acknowledged.
    std::vector<StoreCopies::Change> changes;
    if (copies_behind_) {
        for (const auto& [key, value] : values_) {
            changes.emplace_back(key, &value);
        }
    } else {
        // An erased key goes in with a null pointer in place of a value. The pointers lead into
        // values_, which must not change until Record has returned.
        for (const std::string& key : dirty_keys_) {
            changes.emplace_back(key, FindValue(key));
        }
    }
    // After an erase-all the flag is true while changes holds only the keys set since then. A
    // failure here does not fail the flush, because the values are already committed to the main
    // file.
    if (!copies_.Record(generation_, NowSeconds(), dirty_all_ || copies_behind_, changes, &problem)) {
        platform::LogWarning("Preferences: " + problem + " in " + Quote(CopiesFileOf(file_)) +
                             "; the flush is in the store, its copies follow at the next flush");
        copies_behind_ = true;
    } else {
        copies_behind_ = false;
    }
    // The marks can go even if the copies failed, because copies_behind_ makes the next flush send
    // every value and not just the changed keys. They are cleared this late because the call above
    // still reads dirty_all_.
    dirty_keys_.clear();
    dirty_all_ = false;
    main_.AfterCommit();
    return true;
}

}  // namespace engine
