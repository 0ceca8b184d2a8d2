// The stand-in service set.
#include "engine/core/null_services.h"

namespace engine {

// Hands out the addresses of this object's own members, so this object must outlive every use of
// the returned set.
platform::Services NullServices::Set() {
    platform::Services services;
    services.prefs = &prefs;
    services.http = &http;
    services.urls = &urls;
    services.localization = &localization;
    services.audio = &audio;
    services.json = &json;
    services.resources = &resources;
    services.purchases = &purchases;
    return services;
}

}  // namespace engine
