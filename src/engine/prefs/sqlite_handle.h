// Thin owning wrappers for a SQLite connection and its prepared statements.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// One prepared statement; parameters are bound, never spliced into the SQL text.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return stmt_ != nullptr; }
    // Result code of the prepare (SQLITE_OK when Valid()).
    int PrepareCode() const { return prepare_code_; }

    // Parameters count from 1, as in SQLite.
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    // Text when the bytes are UTF-8 without NUL, otherwise a blob, so any byte string keeps every byte.
    // Not copied: the bytes must stay valid until the statement is reset (Run() resets).
    void BindBytes(int index, std::string_view bytes);

    // SQLITE_ROW, SQLITE_DONE or an error code; an invalid statement gives its prepare code.
    int Step();
    // Runs to completion and readies the statement for reuse; returns SQLITE_DONE or the error.
    int Run();
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    // Text or blob column as bytes.
    std::string ColumnBytes(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepare_code_ = SQLITE_MISUSE;
};

// An open connection; closes on destruction.
class SqliteConnection {
  public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (creating when missing) the file; vfs may be empty for the default. Returns the result code.
    int Open(const std::string& file, const std::string& vfs);
    // Opens a database held in memory, a copy of the bytes of a database file (the reader's fuzzer and its
    // corpus). Returns the result code.
    int OpenCopyOf(std::string_view image);
    void Close();
    // Closes leaving any write-ahead log untouched (SQLite otherwise checkpoints it into the file),
    // so a damaged file is kept exactly as it was found.
    void CloseWithoutCheckpoint();
    sqlite3* Get() const { return db_; }
    bool IsOpen() const { return db_ != nullptr; }

    // Runs SQL without parameters (pragmas, BEGIN, COMMIT); returns SQLITE_OK or the error code.
    int Exec(const char* sql);
    // The first column of the first row of a pragma or query, as text; empty on error or no row.
    std::string QueryText(const char* sql, int* code = nullptr);
    // Connection's latest error message.
    std::string ErrorMessage() const;

  private:
    sqlite3* db_ = nullptr;
};

// "SQLITE_FULL (database or disk is full)"-style text for a result code and message.
std::string DescribeSqliteError(int code, std::string_view message);

bool IsPlainUtf8(std::string_view bytes);

}  // namespace engine
