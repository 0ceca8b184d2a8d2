// The JSON codec the engine installs as platform::Current().json: RapidJSON writer and parser.
#pragma once

#include <memory>
#include <string_view>

#include "platform/json.h"

namespace engine {

class RapidJsonCodec final : public platform::JsonCodec {
  public:
    std::unique_ptr<platform::JsonWriter> NewWriter() override;
    // Rejects anything but one complete value (trailing text, NaN, comments); nesting depth is not
    // limited by the call stack.
    platform::JsonParseResult Parse(std::string_view text) override;
};

}  // namespace engine
