// Recording addresses instead of opening them.
#include "engine/system/recording_url_opener.h"

#include "engine/system/openable_url.h"
#include "platform/services.h"

namespace engine {

// Checks the address with IsOpenableUrl, then stores and logs it without starting anything; a
// refused one is logged, cut to 200 bytes, and not stored.
bool RecordingUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        platform::LogError("URL opener: refused address '" + std::string(url.substr(0, 200)) + "'");
        return false;
    }
    opened_.emplace_back(url);
    platform::LogInfo("URL opener: " + std::string(url));
    return true;
}

}  // namespace engine
