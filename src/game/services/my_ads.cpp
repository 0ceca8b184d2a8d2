// Start of the ad scheduler: ads are off in this build, so it only reports that.
#include "game/services/my_ads.h"

#include "platform/log.h"
#include "platform/services.h"

#include "game/core/build_switches.h"

#include "game/core/safeguards.h"

namespace starhold {

MyAds* MyAds::Instance = nullptr;

void MyAds::StartServices() {
    static_assert(!BuildSwitches::ADS_ENABLED_IN_BUILD, "the ad scheduler runs only in builds with ads");
    platform::LogInfo("ADS: ADS DISABLED");
}

}  // namespace starhold
