// Localisation from per-language tables: assets/localization/<code>.json, a flat object of key -> text.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/localization.h"

namespace engine {

class TableLocalization final : public platform::Localization {
  public:
    static constexpr const char* kFallbackLanguage = "en-EN";

    // Loads the fallback table and, when it differs, the table of `language`.
    explicit TableLocalization(std::filesystem::path tables_dir,
                               std::string_view language = kFallbackLanguage);

    std::string Get(std::string_view key) const override;
    std::string CurrentLanguage() const override { return language_; }
    bool SetLanguage(std::string_view code) override;
    std::string SystemLanguage() const override;

    // The language name of a POSIX locale text ("ru_RU.UTF-8" -> "Russian"); "English" when unknown.
    static std::string LanguageNameOfLocale(std::string_view locale);
    // Two lower-case letters, a dash and two upper-case letters ("en-EN"); nothing else names a table.
    static bool IsLanguageCode(std::string_view code);

  private:
    // Heterogeneous lookup, so Get(string_view) finds a key without building a string first.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    // False (and logged) when the file is missing or malformed; `table` is left empty then.
    bool LoadTable(const std::string& code, Table& table) const;

    std::filesystem::path dir_;
    std::string language_;
    Table current_;
    Table fallback_;
};

}  // namespace engine
