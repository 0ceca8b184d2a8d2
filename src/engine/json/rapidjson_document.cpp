// RapidJSON's SAX reader (in place, depth-limited) filling the flat node array, and the node queries.
#include "engine/json/rapidjson_document.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace engine {

namespace {

using Node = RapidJsonDocument::Node;
using platform::JsonType;

const Node& AsNode(const void* node) {
    return *static_cast<const Node*>(node);
}

// Receives the reader's events. Values wait on a stack; when a container ends, its children move from the
// top of the stack to the document's node array in one block, so every container's children end up
// contiguous.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
  public:
    Builder(std::vector<Node>& nodes, size_t expected_nodes) : nodes_(nodes) {
        pending_.reserve(64);
        nodes_.reserve(expected_nodes);
    }

    bool Null() {
        Push(JsonType::Null);
        return true;
    }
    bool Bool(bool value) {
        Node& node = Push(JsonType::Bool);
        node.boolean = value;
        return true;
    }
    bool Int(int value) { return Int64(value); }
    bool Uint(unsigned value) { return Int64(value); }
    bool Int64(int64_t value) {
        Push(JsonType::Integer).integer = value;
        return true;
    }
    bool Uint64(uint64_t value) {
        if (value <= static_cast<uint64_t>(INT64_MAX)) {
            return Int64(static_cast<int64_t>(value));
        }
        return Double(static_cast<double>(value));
    }
    bool Double(double value) {
        Push(JsonType::Number).number = value;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        Node& node = Push(JsonType::String);
        node.text = text;
        node.count = length;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return String(text, length, copy); }
    bool StartObject() { return Open(); }
    bool EndObject(rapidjson::SizeType members) {
        return Close(JsonType::Object, members, 2 * size_t{members});
    }
    bool StartArray() { return Open(); }
    bool EndArray(rapidjson::SizeType elements) { return Close(JsonType::Array, elements, elements); }

    Node& Root() { return pending_.back(); }
    bool TooDeep() const { return depth_ > kMaxDepth; }

    // The reader recurses once per level; refusing deeper texts keeps a damaged text from exhausting the
    // stack. Saved records nest a few levels only.
    static constexpr int kMaxDepth = 256;

  private:
    bool Open() { return ++depth_ <= kMaxDepth; }
    Node& Push(JsonType type) {
        Node& node = pending_.emplace_back();
        node.type = type;
        return node;
    }
    bool Close(JsonType type, uint32_t count, size_t children) {
        --depth_;
        const size_t first = nodes_.size();
        nodes_.insert(nodes_.end(), pending_.end() - static_cast<ptrdiff_t>(children), pending_.end());
        pending_.resize(pending_.size() - children);
        Node& node = Push(type);
        node.count = count;
        node.first = first;
        return true;
    }

    std::vector<Node>& nodes_;
    std::vector<Node> pending_;
    int depth_ = 0;  // containers open at the current position
};

}  // namespace

platform::JsonParseResult RapidJsonDocument::Parse(std::string_view text) {
    // In place: strings are decoded inside the document's copy of the text. Normal precision: integers are
    // exact, and so is every float the writer writes (checked once for every finite float); decimals with
    // more than 15 significant digits may differ in the last bits of a double.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag;
    std::unique_ptr<RapidJsonDocument> parsed(new RapidJsonDocument());
    parsed->text_.assign(text);
    // Profile text holds about one value per 5.5 bytes; reserving for one per 4 avoids regrowing the array.
    constexpr size_t kMaxReservedNodes = size_t{1} << 16;
    Builder builder(parsed->nodes_, std::min(text.size() / 4, kMaxReservedNodes));
    rapidjson::Reader reader;
    rapidjson::InsituStringStream stream(parsed->text_.data());
    const rapidjson::ParseResult ok = reader.Parse<kFlags>(stream, builder);
    platform::JsonParseResult result;
    if (!ok && builder.TooDeep()) {
        result.error = "nesting deeper than " + std::to_string(Builder::kMaxDepth) + " levels at offset " +
                       std::to_string(ok.Offset());
        return result;
    }
    if (!ok) {
        result.error =
            std::string(rapidjson::GetParseError_En(ok.Code())) + " at offset " + std::to_string(ok.Offset());
        return result;
    }
    // A NUL byte ends the in-place parse early; whatever follows it is not part of a valid text.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        result.error = "NUL character in the text at offset " + std::to_string(nul);
        return result;
    }
    parsed->root_ = builder.Root();
    result.document = std::move(parsed);
    return result;
}

JsonType RapidJsonDocument::NodeType(const void* node) const {
    return AsNode(node).type;
}

int64_t RapidJsonDocument::NodeInt64(const void* node) const {
    const Node& value = AsNode(node);
    return value.type == JsonType::Integer ? value.integer : 0;
}

double RapidJsonDocument::NodeDouble(const void* node) const {
    const Node& value = AsNode(node);
    if (value.type == JsonType::Integer) {
        return static_cast<double>(value.integer);
    }
    return value.type == JsonType::Number ? value.number : 0.0;
}

bool RapidJsonDocument::NodeBool(const void* node) const {
    const Node& value = AsNode(node);
    return value.type == JsonType::Bool && value.boolean;
}

std::string_view RapidJsonDocument::NodeString(const void* node) const {
    const Node& value = AsNode(node);
    return value.type == JsonType::String ? std::string_view(value.text, value.count) : std::string_view{};
}

size_t RapidJsonDocument::NodeSize(const void* node) const {
    const Node& value = AsNode(node);
    return value.type == JsonType::Array || value.type == JsonType::Object ? value.count : 0;
}

const void* RapidJsonDocument::NodeAt(const void* node, size_t index) const {
    const Node& value = AsNode(node);
    if (value.type != JsonType::Array || index >= value.count) {
        return nullptr;
    }
    return &nodes_[value.first + index];
}

std::string_view RapidJsonDocument::NodeKeyAt(const void* node, size_t index) const {
    const Node& value = AsNode(node);
    if (value.type != JsonType::Object || index >= value.count) {
        return {};
    }
    const Node& key = nodes_[value.first + 2 * index];
    return std::string_view(key.text, key.count);
}

const void* RapidJsonDocument::NodeValueAt(const void* node, size_t index) const {
    const Node& value = AsNode(node);
    if (value.type != JsonType::Object || index >= value.count) {
        return nullptr;
    }
    return &nodes_[value.first + 2 * index + 1];
}

}  // namespace engine
