// SQLite connection and statement wrappers.
#include "engine/prefs/sqlite_handle.h"

#include <cstring>
#include <utility>

#include "platform/utf8.h"

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    prepare_code_ = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                       SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (prepare_code_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), prepare_code_(other.prepare_code_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        prepare_code_ = other.prepare_code_;
    }
    return *this;
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}

void SqliteStatement::BindBytes(int index, std::string_view bytes) {
    if (bytes.data() == nullptr) {
        bytes = std::string_view("");  // a null pointer would bind SQL NULL instead of an empty text
    }
    // SQLITE_STATIC saves a copy of a 60 KB profile per save; the caller keeps the bytes alive.
    if (IsPlainUtf8(bytes)) {
        sqlite3_bind_text64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
    } else {
        sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
}

int SqliteStatement::Step() {
    return stmt_ == nullptr ? prepare_code_ : sqlite3_step(stmt_);
}

int SqliteStatement::Run() {
    int code = Step();
    while (code == SQLITE_ROW) {
        code = Step();
    }
    Reset();
    return code;
}

void SqliteStatement::Reset() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::ColumnBytes(int column) const {
    // Ask for the blob first so SQLite does not convert the storage class before the size is read.
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

SqliteConnection::~SqliteConnection() {
    Close();
}

int SqliteConnection::Open(const std::string& file, const std::string& vfs) {
    Close();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &db_, flags, vfs.empty() ? nullptr : vfs.c_str());
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
    }
    return code;
}

int SqliteConnection::OpenCopyOf(std::string_view image) {
    int code = Open(":memory:", "");
    if (code != SQLITE_OK) {
        return code;
    }
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size() == 0 ? 1 : image.size()));
    if (bytes == nullptr) {
        return SQLITE_NOMEM;
    }
    std::memcpy(bytes, image.data(), image.size());
    // A file in WAL mode says so in its header; the copy in memory has no log, so it reads as a plain file.
    if (image.size() > 19 && bytes[18] == 2 && bytes[19] == 2) {
        bytes[18] = 1;
        bytes[19] = 1;
    }
    code = sqlite3_deserialize(db_, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                               static_cast<sqlite3_int64>(image.size()),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    return code;
}

void SqliteConnection::Close() {
    if (db_ != nullptr) {
        // close_v2 defers the close until the last statement is finalized instead of failing.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void SqliteConnection::CloseWithoutCheckpoint() {
    if (db_ != nullptr) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    Close();
}

int SqliteConnection::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

std::string SqliteConnection::QueryText(const char* sql, int* code) {
    SqliteStatement statement(db_, sql);
    int result = statement.Step();
    std::string text;
    if (result == SQLITE_ROW) {
        text = statement.ColumnBytes(0);
        result = SQLITE_OK;
    } else if (result == SQLITE_DONE) {
        result = SQLITE_OK;
    }
    if (code != nullptr) {
        *code = result;
    }
    return text;
}

std::string SqliteConnection::ErrorMessage() const {
    return db_ == nullptr ? std::string("no connection") : std::string(sqlite3_errmsg(db_));
}

std::string DescribeSqliteError(int code, std::string_view message) {
    std::string text = sqlite3_errstr(code);
    text += " (code " + std::to_string(code) + ")";
    if (!message.empty() && message != sqlite3_errstr(code)) {
        text += ": ";
        text += message;
    }
    return text;
}

bool IsPlainUtf8(std::string_view bytes) {
    // Saves are mostly ASCII JSON of 60 KB and more: skip plain ASCII eight bytes at a time.
    constexpr std::uint64_t kLow = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    size_t i = 0;
    while (i < bytes.size()) {
        if (i + 8 <= bytes.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, sizeof(word));
            // No byte has its top bit set and no byte is zero (the classic "has zero byte" test).
            if ((word & kHigh) == 0 && ((word - kLow) & ~word & kHigh) == 0) {
                i += 8;
                continue;
            }
        }
        // NUL is refused here too: SQLite text ends at it.
        const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(bytes, i);
        if (sequence.length == 0 || sequence.code == 0) {
            return false;
        }
        i += sequence.length;
    }
    return true;
}

}  // namespace engine
