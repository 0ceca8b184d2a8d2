// Start of the ad scheduler: ads are off in this build, so it does not run.
#include "game/services/my_ads.h"

#include "platform/log.h"
#include "platform/services.h"

#include "game/core/startup.h"

#include "game/core/safeguards.h"

namespace starhold {

MyAds* MyAds::Instance = nullptr;

void MyAds::StartServices() {
    static_assert(!startup::ADS_ENABLED_IN_BUILD, "the ad scheduler runs only in builds with ads");
    if (startup::SHOW_ADS_LOGS) {
        platform::LogInfo("ADS: ADS DISABLED");
    }
}

}  // namespace starhold
