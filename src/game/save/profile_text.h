// The text form of a whole profile: compact ASCII JSON of the AllData tree, and back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/save/game_save_data.h"

namespace platform {
class JsonCodec;
}

namespace starhold::GameSaveData {

std::string ProfileToText(const AllData& data, platform::JsonCodec& codec);

struct ProfileReadResult {
    std::unique_ptr<AllData> data;  // null when the text is malformed or not a JSON object
    std::string error;              // why, with the byte offset of a syntax error
};

ProfileReadResult ProfileFromText(std::string_view text, platform::JsonCodec& codec);

}  // namespace starhold::GameSaveData
