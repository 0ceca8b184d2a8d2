// Reads the sprite catalogue with RapidJSON.
#include "engine/render/sprite_catalog.h"

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "platform/utf8.h"

namespace engine {

namespace {

// The first code point of a UTF-8 text, or 0 when it is empty or does not start with a well-formed one.
char32_t FirstCodePoint(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const platform::Utf8Sequence first = platform::ReadUtf8Sequence(text, 0);
    // Code points after the first are dropped without an error: U+2764 followed by U+FE0F gives
    // just U+2764.
    return first.length == 0 ? 0 : first.code;
}

}  // namespace

bool SpriteCatalog::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the sprite catalogue " + file.string();
        return false;
    }
    std::ostringstream text;
    // An empty file still opens; its empty text is then refused by Parse as not being JSON.
    text << in.rdbuf();
    return Parse(text.str(), error);
}

bool SpriteCatalog::Parse(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        error = std::string("sprite catalogue is not JSON: ") +
                rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    // The order matters: RapidJSON asserts when HasMember is called on something that is not an
    // object, or when a missing member is indexed.
    if (!doc.IsObject() || !doc.HasMember("sprites") || !doc["sprites"].IsObject()) {
        error = "sprite catalogue has no \"sprites\" object";
        return false;
    }
    const rapidjson::Value& sprites = doc["sprites"];
    for (rapidjson::SizeType i = 0; i < sprites.MemberCount(); ++i) {
        const auto& entry = *(sprites.MemberBegin() + static_cast<std::ptrdiff_t>(i));
        const std::string name = entry.name.GetString();
        const auto& v = entry.value;
        if (!v.IsObject()) {
            error = "sprite \"" + name + "\" is not an object";
            return false;
        }
        SpriteSource source;
        // An entry with both keys becomes an emoji. An "emoji" that is not a string is passed
        // over, and "shape" is tried instead.
        if (v.HasMember("emoji") && v["emoji"].IsString()) {
            source.kind = SpriteSource::Kind::Emoji;
            source.emoji = FirstCodePoint({v["emoji"].GetString(), v["emoji"].GetStringLength()});
            if (source.emoji == 0) {
                error = "sprite \"" + name + "\" has an empty or broken emoji";
                return false;
            }
        } else if (v.HasMember("shape") && v["shape"].IsString()) {
            source.kind = SpriteSource::Kind::Shape;
            // The name is not checked here; DrawShape returns nothing for one it does not know.
            source.shape.shape = v["shape"].GetString();
            // A value of the wrong type counts as absent: "width": "32" gives the fallback of 64.
            const auto number = [&v](const char* key, float fallback) {
                return v.HasMember(key) && v[key].IsNumber() ? v[key].GetFloat() : fallback;
            };
            source.shape.width = static_cast<int>(number("width", 64.0F));
            // Without a height the shape is square, using the width after its fraction was cut: a
            // width of 20.9 alone gives 20 x 20. Sizes such as 0 or 3000 pass here and are turned
            // down by DrawShape.
            source.shape.height = static_cast<int>(number("height", static_cast<float>(source.shape.width)));
            source.shape.radius = number("radius", 0.0F);
            // DrawShape replaces 0 with a thickness of 3.
            source.shape.thickness = number("thickness", 0.0F);
            // Read for shapes only; an emoji keeps a slice of 0.
            source.slice = number("slice", 0.0F);
        } else {
            error = "sprite \"" + name + "\" names neither an emoji nor a shape";
            return false;
        }
        source.repeat = v.HasMember("repeat") && v["repeat"].IsBool() && v["repeat"].GetBool();
        // Stored only once the entry has passed its checks, so a bad one leaves nothing
        // half-filled. A repeated name replaces the earlier sprite, also across calls, since the
        // map is not cleared.
        sprites_[name] = source;
    }
    return true;
}

const SpriteSource* SpriteCatalog::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteCatalog::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    // The map gives the names in sorted order, not in the order of the catalogue.
    for (const auto& [name, source] : sprites_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
