// Working stand-ins for the services a host plugs in, so that an engine without one still fills every slot:
// an in-memory store, an HTTP client that refuses, a recording URL opener, keys as their own text, silent
// sound, the JSON codec, no game data and a store that sells nothing.
#pragma once

#include "engine/audio/silent_audio.h"
#include "engine/json/rapidjson_codec.h"
#include "engine/net/null_http_client.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/purchases/local_store.h"
#include "engine/system/null_localization.h"
#include "engine/system/null_resources.h"
#include "engine/system/recording_url_opener.h"
#include "platform/services.h"

namespace engine {

class NullServices {
  public:
    NullServices() = default;
    NullServices(const NullServices&) = delete;
    NullServices& operator=(const NullServices&) = delete;

    // The host slots pointing at these objects (the core slots, log to input, stay empty).
    platform::Services Set();

    MemoryPreferenceStore prefs;
    NullHttpClient http;
    RecordingUrlOpener urls;
    NullLocalization localization;
    SilentAudio audio;
    RapidJsonCodec json;
    NullResources resources;
    LocalStore purchases{{}};
};

}  // namespace engine
