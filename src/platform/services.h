// The set of platform services the game reaches, installed once by the engine host.
#pragma once

#include <string_view>

namespace platform {

class Log;
class Clock;
class Random;
class PreferenceStore;
class HttpClient;
class UrlOpener;
class SceneManager;
class TaskScheduler;
class Localization;
class Input;
class Audio;
class Resources;
class JsonCodec;
class Purchases;

// Pointers stay owned by the host; a missing service is null and callers must cope.
struct Services {
    Log* log = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    PreferenceStore* prefs = nullptr;
    HttpClient* http = nullptr;
    UrlOpener* urls = nullptr;
    SceneManager* scenes = nullptr;
    TaskScheduler* tasks = nullptr;
    Localization* localization = nullptr;
    Input* input = nullptr;
    Audio* audio = nullptr;
    JsonCodec* json = nullptr;
    Resources* resources = nullptr;
    Purchases* purchases = nullptr;
};

// The services in force. Hosts install theirs at start; tests install fakes.
Services& Current();
void Install(const Services& services);

// Log helpers that write through Current().log (dropped when no log is installed).
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace platform
