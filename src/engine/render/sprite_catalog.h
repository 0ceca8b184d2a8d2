// The catalogue of named sprites (assets/sprites/catalog.json): each name is an emoji picture or a shape
// drawn by code.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite_shapes.h"

namespace engine {

struct SpriteSource {
    enum class Kind { Emoji, Shape };
    Kind kind = Kind::Shape;
    char32_t emoji = 0;   // the emoji's code point (Kind::Emoji)
    ShapeRecipe shape;    // Kind::Shape
    float slice = 0.0F;   // border kept unscaled when stretched (9-slice), texture pixels = canvas units
    bool repeat = false;  // wraps around when tiled (line patterns)
};

class SpriteCatalog {
  public:
    // Reads a catalogue file; false with `error` set when it is missing or malformed (entries read before
    // a bad one are kept, the bad one is named).
    bool Load(const std::filesystem::path& file, std::string& error);
    // Parses catalogue text (what Load reads).
    bool Parse(std::string_view json, std::string& error);

    const SpriteSource* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, SpriteSource, std::less<>> sprites_;
};

}  // namespace engine
