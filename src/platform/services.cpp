// Storage for the installed platform services, the slot helpers and the log helpers.
#include "platform/services.h"

#include <cstddef>

#include "platform/log.h"

namespace platform {

namespace {

// Takes the lines of a set installed without a log.
class DroppingLog final : public Log {
  public:
    void Write(LogLevel /*level*/, std::string_view /*text*/) override {}
};

DroppingLog g_dropping_log;
Services g_services{.log = &g_dropping_log};

// Calls fn(name, member) for every slot; the check below fails when a slot is added without a line here.
template <class Fn>
constexpr void ForEachSlot(Fn&& fn) {
    fn("log", &Services::log);
    fn("clock", &Services::clock);
    fn("random", &Services::random);
    fn("prefs", &Services::prefs);
    fn("http", &Services::http);
    fn("urls", &Services::urls);
    fn("scenes", &Services::scenes);
    fn("tasks", &Services::tasks);
    fn("localization", &Services::localization);
    fn("input", &Services::input);
    fn("audio", &Services::audio);
    fn("json", &Services::json);
    fn("resources", &Services::resources);
    fn("purchases", &Services::purchases);
}
constexpr size_t CountSlots() {
    size_t count = 0;
    ForEachSlot([&](std::string_view /*name*/, auto /*member*/) { ++count; });
    return count;
}
static_assert(CountSlots() * sizeof(void*) == sizeof(Services), "list every slot in ForEachSlot");

}  // namespace

Services& Current() {
    return g_services;
}

void Install(const Services& services) {
    g_services = FillMissing(services, {.log = &g_dropping_log});
}

Services FillMissing(Services services, const Services& fallback) {
    ForEachSlot([&](std::string_view /*name*/, auto member) {
        if (services.*member == nullptr) {
            services.*member = fallback.*member;
        }
    });
    return services;
}

std::vector<std::string_view> MissingServices(const Services& services) {
    std::vector<std::string_view> missing;
    ForEachSlot([&](std::string_view name, auto member) {
        if (services.*member == nullptr) {
            missing.push_back(name);
        }
    });
    return missing;
}

void LogInfo(std::string_view text) {
    g_services.log->Write(LogLevel::Info, text);
}

void LogWarning(std::string_view text) {
    g_services.log->Write(LogLevel::Warning, text);
}

void LogError(std::string_view text) {
    g_services.log->Write(LogLevel::Error, text);
}

}  // namespace platform
