// The set of platform services the game reaches, installed once by the engine host.
#pragma once

#include <string_view>
#include <vector>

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

// Pointers stay owned by the host. A running game has every slot filled: hosts without a real service
// install a working stand-in (silent sound, an in-memory store, an HTTP client that refuses), so callers
// never check for a missing one.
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

// The services in force. Hosts install theirs at start; tests install fakes. An empty log slot is filled
// with one that drops every line, so the log helpers below always have somewhere to write.
Services& Current();
void Install(const Services& services);

// `services` with each empty slot taken from `fallback`.
Services FillMissing(Services services, const Services& fallback);
// The names of the empty slots ("prefs", "http", ...), in declaration order.
std::vector<std::string_view> MissingServices(const Services& services);

// Log helpers that write through Current().log.
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace platform
