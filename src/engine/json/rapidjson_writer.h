// A platform::JsonWriter over RapidJSON's writer with ASCII output (\uXXXX escapes for everything else).
#pragma once

#include <rapidjson/encodings.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <string_view>

#include "platform/json.h"

namespace engine {

class RapidJsonWriter final : public platform::JsonWriter {
  public:
    RapidJsonWriter() : writer_(buffer_) {}

    void StartObject() override { writer_.StartObject(); }
    void EndObject() override { writer_.EndObject(); }
    void StartArray() override { writer_.StartArray(); }
    void EndArray() override { writer_.EndArray(); }
    void Key(std::string_view name) override;
    void Int64(int64_t value) override { writer_.Int64(value); }
    void Float(float value) override;
    void Double(double value) override;
    void String(std::string_view value) override;
    void Bool(bool value) override { writer_.Bool(value); }
    void Null() override { writer_.Null(); }
    std::string TakeText() override;

  private:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>>;

    // Writes number text that is already valid JSON.
    void RawNumber(std::string_view text);
    // RapidJSON refuses malformed UTF-8 halfway through a string, so such text is repaired first.
    void WriteText(std::string_view text, bool as_key);

    rapidjson::StringBuffer buffer_;
    Writer writer_;
};

}  // namespace engine
