// Storage for the installed platform services and the log helpers.
#include "platform/services.h"

#include "platform/log.h"

namespace platform {

namespace {
Services g_services;
}

Services& Current() {
    return g_services;
}

void Install(const Services& services) {
    g_services = services;
}

void LogInfo(std::string_view text) {
    if (g_services.log != nullptr) {
        g_services.log->Write(LogLevel::Info, text);
    }
}

void LogWarning(std::string_view text) {
    if (g_services.log != nullptr) {
        g_services.log->Write(LogLevel::Warning, text);
    }
}

void LogError(std::string_view text) {
    if (g_services.log != nullptr) {
        g_services.log->Write(LogLevel::Error, text);
    }
}

}  // namespace platform
