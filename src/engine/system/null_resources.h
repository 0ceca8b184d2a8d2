// Resources for hosts that ship no game data: no files, no materials, no folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"

namespace engine {

class NullResources final : public platform::Resources {
  public:
    // Logs the path asked for, as a missing file of the asset folder would be.
    std::optional<std::string> ReadText(std::string_view path) const override;
    const platform::Material* FindMaterial(std::string_view /*path*/) const override { return nullptr; }
    std::vector<std::string> ListFolder(std::string_view /*folder*/) const override { return {}; }
};

}  // namespace engine
