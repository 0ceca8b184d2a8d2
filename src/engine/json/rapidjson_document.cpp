// Parsing with RapidJSON (in place, iterative, exact numbers) and the read-only node queries.
#include "engine/json/rapidjson_document.h"

#include <rapidjson/error/en.h>

namespace engine {

namespace {

const rapidjson::Value& AsValue(const void* node) {
    return *static_cast<const rapidjson::Value*>(node);
}

std::string_view Text(const rapidjson::Value& value) {
    return std::string_view(value.GetString(), value.GetStringLength());
}

}  // namespace

platform::JsonParseResult RapidJsonDocument::Parse(std::string_view text) {
    // Iterative: deep nesting in a damaged text cannot exhaust the call stack. Full precision: numbers
    // read back exactly as the writer wrote them.
    constexpr unsigned kFlags =
        rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
    std::unique_ptr<RapidJsonDocument> parsed(new RapidJsonDocument());
    parsed->text_.assign(text);
    parsed->document_.ParseInsitu<kFlags>(parsed->text_.data());
    platform::JsonParseResult result;
    if (parsed->document_.HasParseError()) {
        result.error = std::string(rapidjson::GetParseError_En(parsed->document_.GetParseError())) +
                       " at offset " + std::to_string(parsed->document_.GetErrorOffset());
        return result;
    }
    // A NUL byte ends the in-place parse early; whatever follows it is not part of a valid text.
    if (text.find('\0') != std::string_view::npos) {
        result.error = "NUL character in the text at offset " + std::to_string(text.find('\0'));
        return result;
    }
    result.document = std::move(parsed);
    return result;
}

platform::JsonType RapidJsonDocument::NodeType(const void* node) const {
    const rapidjson::Value& value = AsValue(node);
    switch (value.GetType()) {
        case rapidjson::kNullType:
            return platform::JsonType::Null;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return platform::JsonType::Bool;
        case rapidjson::kObjectType:
            return platform::JsonType::Object;
        case rapidjson::kArrayType:
            return platform::JsonType::Array;
        case rapidjson::kStringType:
            return platform::JsonType::String;
        case rapidjson::kNumberType:
            return value.IsInt64() ? platform::JsonType::Integer : platform::JsonType::Number;
    }
    return platform::JsonType::Null;
}

int64_t RapidJsonDocument::NodeInt64(const void* node) const {
    const rapidjson::Value& value = AsValue(node);
    return value.IsInt64() ? value.GetInt64() : 0;
}

double RapidJsonDocument::NodeDouble(const void* node) const {
    const rapidjson::Value& value = AsValue(node);
    return value.IsNumber() ? value.GetDouble() : 0.0;
}

bool RapidJsonDocument::NodeBool(const void* node) const {
    const rapidjson::Value& value = AsValue(node);
    return value.IsBool() && value.GetBool();
}

std::string_view RapidJsonDocument::NodeString(const void* node) const {
    const rapidjson::Value& value = AsValue(node);
    return value.IsString() ? Text(value) : std::string_view{};
}

size_t RapidJsonDocument::NodeSize(const void* node) const {
    const rapidjson::Value& value = AsValue(node);
    if (value.IsArray()) {
        return value.Size();
    }
    return value.IsObject() ? value.MemberCount() : 0;
}

const void* RapidJsonDocument::NodeAt(const void* node, size_t index) const {
    const rapidjson::Value& value = AsValue(node);
    if (!value.IsArray() || index >= value.Size()) {
        return nullptr;
    }
    return &value[static_cast<rapidjson::SizeType>(index)];
}

std::string_view RapidJsonDocument::NodeKeyAt(const void* node, size_t index) const {
    const rapidjson::Value& value = AsValue(node);
    if (!value.IsObject() || index >= value.MemberCount()) {
        return {};
    }
    return Text((value.MemberBegin() + static_cast<ptrdiff_t>(index))->name);
}

const void* RapidJsonDocument::NodeValueAt(const void* node, size_t index) const {
    const rapidjson::Value& value = AsValue(node);
    if (!value.IsObject() || index >= value.MemberCount()) {
        return nullptr;
    }
    return &(value.MemberBegin() + static_cast<ptrdiff_t>(index))->value;
}

}  // namespace engine
