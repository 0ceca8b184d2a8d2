// The RapidJSON codec: hands out writers and parsed documents.
#include "engine/json/rapidjson_codec.h"

#include "engine/json/rapidjson_document.h"
#include "engine/json/rapidjson_writer.h"

namespace engine {

std::unique_ptr<platform::JsonWriter> RapidJsonCodec::NewWriter() {
    return std::make_unique<RapidJsonWriter>();
}

platform::JsonParseResult RapidJsonCodec::Parse(std::string_view text) {
    return RapidJsonDocument::Parse(text);
}

}  // namespace engine
