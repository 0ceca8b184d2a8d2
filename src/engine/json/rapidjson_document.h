// A platform::JsonDocument built from RapidJSON's SAX events: flat 16-byte nodes over its own parsed text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace engine {

class RapidJsonDocument final : public platform::JsonDocument {
  public:
    // One value: 16 bytes. Containers list their children contiguously in nodes_ (an object's as key, value,
    // key, value, ...).
    struct Node {
        platform::JsonType type = platform::JsonType::Null;
        uint32_t count = 0;  // string length, array elements or object members
        union {
            int64_t integer;
            double number;
            bool boolean;
            const char* text;  // String: into text_, NUL-terminated after count bytes
            size_t first;      // Array, Object: index of the first child in nodes_
        };
        Node() : integer(0) {}
    };

    static platform::JsonParseResult Parse(std::string_view text);

  protected:
    const void* RootNode() const override { return &root_; }
    platform::JsonType NodeType(const void* node) const override;
    int64_t NodeInt64(const void* node) const override;
    double NodeDouble(const void* node) const override;
    bool NodeBool(const void* node) const override;
    std::string_view NodeString(const void* node) const override;
    size_t NodeSize(const void* node) const override;
    const void* NodeAt(const void* node, size_t index) const override;
    std::string_view NodeKeyAt(const void* node, size_t index) const override;
    const void* NodeValueAt(const void* node, size_t index) const override;

  private:
    RapidJsonDocument() = default;

    std::string text_;  // parsed in place: strings and numbers of the tree point into it
    std::vector<Node> nodes_;
    Node root_;
};

}  // namespace engine
