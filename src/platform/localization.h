// Localisation: per-language key-to-text tables and the current language.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Localization {
  public:
    virtual ~Localization() = default;
    // The text of the key in the current language; the key itself when no table has it.
    virtual std::string Get(std::string_view key) const = 0;
    // Code of the language in force, such as "en-EN".
    virtual std::string CurrentLanguage() const = 0;
    // Switches to the language with this code; false (and nothing changes) when it has no table.
    virtual bool SetLanguage(std::string_view code) = 0;
    // The device's language by name ("English", "Russian"), from the system's locale settings.
    virtual std::string SystemLanguage() const = 0;
};

}  // namespace platform
