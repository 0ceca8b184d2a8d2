// The empty resources: every read is a logged miss.
#include "engine/system/null_resources.h"

#include "platform/services.h"

namespace engine {

std::optional<std::string> NullResources::ReadText(std::string_view path) const {
    platform::LogError("Resources: no game data on this host, cannot read " + std::string(path));
    return std::nullopt;
}

}  // namespace engine
