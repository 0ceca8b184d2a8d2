// The JSON codec the engine installs as platform::Current().json: RapidJSON writer and parser.
#pragma once

#include <memory>
#include <string_view>

#include "platform/json.h"

namespace engine {

class RapidJsonCodec final : public platform::JsonCodec {
  public:
    std::unique_ptr<platform::JsonWriter> NewWriter() override;
    // Rejects anything but one complete value (trailing text, NaN, comments) and nesting deeper than 256
    // levels (the parser recurses per level).
    platform::JsonParseResult Parse(std::string_view text) override;
};

}  // namespace engine
