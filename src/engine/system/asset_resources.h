// Resources read from the assets folder: text files, the material table and the folder lists.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace engine {

// Materials come from `resources/materials.json` ({"path": {"shader", "color", "textures", "colors",
// "tiling"}}) and folders from `resources/folders.json` ({"folder": ["name", ...]}); both are optional.
class AssetResources : public platform::Resources {
  public:
    explicit AssetResources(std::filesystem::path root);

    std::optional<std::string> ReadText(std::string_view path) const override;
    const platform::Material* FindMaterial(std::string_view path) const override;
    std::vector<std::string> ListFolder(std::string_view folder) const override;

    // A path inside the root, or empty for a refused one (absolute, "..", empty).
    std::filesystem::path Resolve(std::string_view path) const;

  private:
    void LoadMaterials();
    void LoadFolders();

    std::filesystem::path root_;
    std::map<std::string, platform::Material, std::less<>> materials_;
    std::map<std::string, std::vector<std::string>, std::less<>> folders_;
};

}  // namespace engine
