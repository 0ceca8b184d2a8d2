// Read-only game data shipped with the build: text files, named materials and folders of named assets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render.h"

namespace platform {

// Reachable as platform::Current().resources. Paths use '/' and are relative to the data root; paths that
// climb out of it ("..") or are absolute are refused.
class Resources {
  public:
    virtual ~Resources() = default;
    // The whole file, or none (missing, unreadable or refused path; the reason is logged).
    virtual std::optional<std::string> ReadText(std::string_view path) const = 0;
    // A material by its resource path ("Worldmap/Mat/lineRouteMy_mt"), or null.
    virtual const Material* FindMaterial(std::string_view path) const = 0;
    // The asset names listed in a resource folder ("Buildings/my_main_buildings"), in order; empty when the
    // folder is unknown.
    virtual std::vector<std::string> ListFolder(std::string_view folder) const = 0;
};

}  // namespace platform
