// Reading the assets folder: refused paths, the material table and the folder lists.
#include "engine/system/asset_resources.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/services.h"

namespace engine {

namespace {

// Loads an asset folder's material table and folder lists once, in the constructor, and answers
// lookups from the two maps filled there. Text files are read from disk on each call. Every read
// goes through Resolve, which turns a relative path into one under root_ or refuses it with an
// empty path. Both JSON tables are read by ReadText and checked by ParseDocument before their
// members are walked, so a missing or malformed table leaves its map empty and construction goes
// on.
bool ParseDocument(const std::string& text, const std::string& name, rapidjson::Document& document) {
    document.Parse(text.data(), text.size());
    // An array or a bare number at the top parses without error, yet the callers go on to
    // GetObject, which needs an object. In that case the logged offset is 0.
    if (document.HasParseError() || !document.IsObject()) {
        const std::string reason = document.HasParseError()
                                       ? rapidjson::GetParseError_En(document.GetParseError())
                                       : "the file is not an object";
        platform::LogError("Resources: malformed " + name + ": " + reason + " at offset " +
                           std::to_string(document.GetErrorOffset()));
        return false;
    }
    return true;
}

// Needs at least three elements, otherwise the fallback is returned whole. Components start at 1,
// so [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1). An element that is not a number stays 1 rather than
// taking the fallback's component, and elements past the fourth are ignored.
glm::vec4 ReadColor(const rapidjson::Value& value, glm::vec4 fallback) {
    if (!value.IsArray() || value.Size() < 3) {
        return fallback;
    }
    glm::vec4 color{1.0F};
    for (rapidjson::SizeType i = 0; i < value.Size() && i < 4; ++i) {
        if (value[i].IsNumber()) {
            color[static_cast<int>(i)] = value[i].GetFloat();
        }
    }
    return color;
}

// The explicit length keeps text with an embedded zero character whole. Anything but a string
// becomes empty text.
std::string AsString(const rapidjson::Value& value) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

}  // namespace

// root_ must be set before the loads, since both build their paths from it.
AssetResources::AssetResources(std::filesystem::path root) : root_(std::move(root)) {
    LoadMaterials();
    LoadFolders();
}

std::filesystem::path AssetResources::Resolve(std::string_view path) const {
    const std::filesystem::path relative(path);
    // Joining with an absolute path would replace root_ instead of extending it, so such paths are
    // turned away before the join.
    if (path.empty() || relative.is_absolute() || relative.has_root_name()) {
        return {};
    }
    for (const auto& part : relative) {
        // Compares whole components: "a/../b" is refused although it would stay inside the root,
        // while "a..b" passes.
        if (part == "..") {
            return {};
        }
    }
    return root_ / relative;
}

std::optional<std::string> AssetResources::ReadText(std::string_view path) const {
    const std::filesystem::path file = Resolve(path);
    if (file.empty()) {
        platform::LogError("Resources: refused path '" + std::string(path) + "'");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        platform::LogError("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file gives an empty string, not nullopt, so callers can tell it from a failed read.
    text << in.rdbuf();
    if (in.bad()) {
        platform::LogError("Resources: read error in " + file.string());
        return std::nullopt;
    }
    return text.str();
}

// The pointer refers to the map's own element. Map nodes do not move and the table is filled only
// during construction, so it stays valid while this object keeps its table.
const platform::Material* AssetResources::FindMaterial(std::string_view path) const {
    auto it = materials_.find(path);
    return it == materials_.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetResources::ListFolder(std::string_view folder) const {
    auto it = folders_.find(folder);
    return it == folders_.end() ? std::vector<std::string>{} : it->second;
}

void AssetResources::LoadMaterials() {
    // Checked first because the table is optional: ReadText would log an error for a missing file.
    if (!std::filesystem::exists(Resolve("resources/materials.json"))) {
        return;
    }
    const std::optional<std::string> text = ReadText("resources/materials.json");
    rapidjson::Document document;
    if (!text || !ParseDocument(*text, "resources/materials.json", document)) {
        return;
    }
    for (const auto& entry : std::as_const(document).GetObject()) {
        if (!entry.value.IsObject()) {
            continue;
        }
        platform::Material material;
        material.name = AsString(entry.name);
        const auto& fields = entry.value;
        // Indexing a const value by a missing name is an assertion failure in RapidJSON, so each
        // field is tested before it is read.
        if (fields.HasMember("shader")) {
            material.shader = AsString(fields["shader"]);
        }
        if (fields.HasMember("color")) {
            material.color = ReadColor(fields["color"], material.color);
        }
        // Takes exactly two numbers; any other form leaves the material's default texture_scale.
        if (fields.HasMember("tiling") && fields["tiling"].IsArray() && fields["tiling"].Size() == 2 &&
            fields["tiling"][0].IsNumber() && fields["tiling"][1].IsNumber()) {
            material.texture_scale = {fields["tiling"][0].GetFloat(), fields["tiling"][1].GetFloat()};
        }
        if (fields.HasMember("textures") && fields["textures"].IsObject()) {
            for (const auto& slot : fields["textures"].GetObject()) {
                material.SetTexture(AsString(slot.name), AsString(slot.value));
            }
        }
        if (fields.HasMember("colors") && fields["colors"].IsObject()) {
            for (const auto& slot : fields["colors"].GetObject()) {
                material.SetColor(AsString(slot.name), ReadColor(slot.value, glm::vec4{1.0F}));
            }
        }
        // emplace keeps the first entry when a name occurs twice. The key is built before the
        // value, so the name is copied before the material is moved from.
        materials_.emplace(material.name, std::move(material));
    }
}

void AssetResources::LoadFolders() {
    if (!std::filesystem::exists(Resolve("resources/folders.json"))) {
        return;
    }
    const std::optional<std::string> text = ReadText("resources/folders.json");
    rapidjson::Document document;
    if (!text || !ParseDocument(*text, "resources/folders.json", document)) {
        return;
    }
    for (const auto& entry : std::as_const(document).GetObject()) {
        std::vector<std::string> names;
        if (entry.value.IsArray()) {
            for (const auto& name : entry.value.GetArray()) {
                names.push_back(AsString(name));
            }
        }
        // A value that is not an array is stored as an empty list, which ListFolder's callers
        // cannot tell from an unknown folder.
        folders_.emplace(AsString(entry.name), std::move(names));
    }
}

}  // namespace engine
