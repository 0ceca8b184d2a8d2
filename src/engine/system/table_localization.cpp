// Loading and looking up the localisation tables.
#include "engine/system/table_localization.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/services.h"

namespace engine {

// Serves texts from two tables: the fallback, loaded once at construction, and the current
// language's, replaced by SetLanguage. Get tries the current table, then the fallback, then
// returns the key itself. While the fallback language is active the current table is empty. If the
// requested language cannot be loaded, construction still succeeds and the fallback language stays
// in use.
TableLocalization::TableLocalization(std::filesystem::path tables_dir, std::string_view language)
    : dir_(std::move(tables_dir)), language_(kFallbackLanguage) {
    LoadTable(kFallbackLanguage, fallback_);
    if (language != kFallbackLanguage) {
        SetLanguage(language);
    }
}

// Clears the table before anything can fail, so no earlier entries survive a failed load.
bool TableLocalization::LoadTable(const std::string& code, Table& table) const {
    table.clear();
    const std::filesystem::path file = dir_ / (code + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        platform::LogError("Localization: no table for '" + code + "' at " + file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    const std::string bytes = text.str();
    document.Parse(bytes.data(), bytes.size());
    if (document.HasParseError() || !document.IsObject()) {
        const std::string reason = document.HasParseError()
                                       ? rapidjson::GetParseError_En(document.GetParseError())
                                       : "the table is not an object";
        platform::LogError("Localization: malformed table " + file.string() + ": " + reason + " at offset " +
                           std::to_string(document.GetErrorOffset()));
        return false;
    }
    // Read-only walk: the library's mutable member iterators compare ambiguously under C++20 rules.
    for (const auto& member : std::as_const(document).GetObject()) {
        // Members that are not strings are skipped, so Get treats them as missing keys. For a
        // repeated key the first text stays.
        if (member.value.IsString()) {
            table.emplace(std::string(member.name.GetString(), member.name.GetStringLength()),
                          std::string(member.value.GetString(), member.value.GetStringLength()));
        }
    }
    return true;
}

// A key present with empty text counts as found and gives an empty string; only an absent key
// moves on to the next table.
std::string TableLocalization::Get(std::string_view key) const {
    if (auto it = current_.find(key); it != current_.end()) {
        return it->second;
    }
    if (auto it = fallback_.find(key); it != fallback_.end()) {
        return it->second;
    }
    return std::string(key);
}

bool TableLocalization::IsLanguageCode(std::string_view code) {
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    return code.size() == 5 && lower(code[0]) && lower(code[1]) && code[2] == '-' && upper(code[3]) &&
           upper(code[4]);
}

bool TableLocalization::SetLanguage(std::string_view code) {
    // The code becomes part of a file name, so nothing but the code form may reach the file system.
    if (!IsLanguageCode(code)) {
        platform::LogError("Localization: '" + std::string(code.substr(0, 40)) + "' is not a language code");
        return false;
    }
    const std::string wanted(code);
    // Needs no file: with the current table empty, each lookup goes to the fallback table already
    // in memory. This succeeds even if that table failed to load.
    if (wanted == kFallbackLanguage) {
        current_.clear();
        language_ = wanted;
        return true;
    }
    // Loaded into a local table first, so a failed switch leaves both the current texts and
    // language_ as they were.
    Table table;
    if (!LoadTable(wanted, table)) {
        return false;
    }
    current_ = std::move(table);
    language_ = wanted;
    return true;
}

std::string TableLocalization::SystemLanguage() const {
    // The first of the usual variables that is set decides, as for any program's messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to empty text counts as unset. The first non-empty one decides even when
        // its language is unknown: LC_ALL=C gives "English" although LANG may be ru_RU.
        if (value != nullptr && value[0] != '\0') {
            return LanguageNameOfLocale(value);
        }
    }
    return "English";
}

std::string TableLocalization::LanguageNameOfLocale(std::string_view locale) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kNames{{
        {"en", "English"},
        {"fr", "French"},
        {"it", "Italian"},
        {"de", "German"},
        {"es", "Spanish"},
        {"ja", "Japanese"},
        {"zh", "Chinese"},
        {"pl", "Polish"},
        {"ru", "Russian"},
        {"pt", "Portuguese"},
        {"ko", "Korean"},
        {"uk", "Ukrainian"},
        {"nl", "Dutch"},
        {"tr", "Turkish"},
    }};
    // Cuts at the first territory, encoding or modifier mark: "de_AT.UTF-8" and "de@euro" both
    // give "de". Without a mark find_first_of returns npos and the whole text is kept. "C.UTF-8"
    // gives "C", which matches no entry.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    for (const auto& [code, name] : kNames) {
        if (language == code) {
            return std::string(name);
        }
    }
    return "English";
}

}  // namespace engine
