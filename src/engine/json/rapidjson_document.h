// A platform::JsonDocument over a RapidJSON DOM parsed in place from its own copy of the text.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

#include "platform/json.h"

namespace engine {

class RapidJsonDocument final : public platform::JsonDocument {
  public:
    static platform::JsonParseResult Parse(std::string_view text);

  protected:
    const void* RootNode() const override { return &document_; }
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

    std::string text_;  // parsed in place: strings of the tree point into it
    rapidjson::Document document_;
};

}  // namespace engine
