// Test helpers that look at a store file from outside, through a plain SQLite connection, and make values.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace test_support {

// Runs SQL on the file through a separate plain connection; returns the first column of the first row.
inline std::string RawQuery(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string first;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int columns, char** values, char** /*names*/) {
                auto* text = static_cast<std::string*>(out);
                if (text->empty() && columns > 0 && values[0] != nullptr) {
                    *text = values[0];
                }
                return 0;
            },
            &first, nullptr);
    }
    sqlite3_close(db);
    return first;
}

// A profile-like text of about `bytes` bytes; each round gives another text.
inline std::string ProfileText(size_t bytes, int round) {
    std::string text = "{\"round\":" + std::to_string(round) + ",\"planets\":[";
    while (text.size() < bytes) {
        text += "{\"id\":" + std::to_string(text.size()) + ",\"owner\":-1,\"units\":12345},";
    }
    return text + "]}";
}

}  // namespace test_support
