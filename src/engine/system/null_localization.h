// Localisation for hosts without tables: every key reads as itself, in the one fallback language.
#pragma once

#include <string>
#include <string_view>

#include "platform/localization.h"

namespace engine {

class NullLocalization final : public platform::Localization {
  public:
    static constexpr const char* kLanguage = "en-EN";

    std::string Get(std::string_view key) const override { return std::string(key); }
    std::string CurrentLanguage() const override { return kLanguage; }
    // There are no tables to switch to.
    bool SetLanguage(std::string_view /*code*/) override { return false; }
    std::string SystemLanguage() const override { return "English"; }
};

}  // namespace engine
