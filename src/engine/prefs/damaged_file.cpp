// Moving damaged store files aside.
#include "engine/prefs/damaged_file.h"

#include <array>
#include <system_error>

namespace engine {

namespace {

constexpr std::array<const char*, 3> kSuffixes = {"", "-wal", "-shm"};
constexpr int kMaxCopies = 1000;  // a bound, so a folder full of old copies cannot loop for long

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

}  // namespace

std::filesystem::path MoveDamagedDatabaseAside(const std::filesystem::path& file, std::string* error) {
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::filesystem::path target(file.string() + ".damaged-" + std::to_string(n));
        bool taken = false;
        for (const char* suffix : kSuffixes) {
            std::error_code ignored;
            taken = taken || std::filesystem::exists(WithSuffix(target, suffix), ignored);
        }
        if (taken) {
            continue;
        }
        // The log goes first: a main file moved without its log would lose committed changes.
        for (const char* suffix : {"-wal", "-shm", ""}) {
            const auto from = WithSuffix(file, suffix);
            std::error_code code;
            if (!std::filesystem::exists(from, code)) {
                continue;
            }
            std::filesystem::rename(from, WithSuffix(target, suffix), code);
            if (code) {
                *error = "rename of '" + from.string() + "' failed: " + code.message();
                return {};
            }
        }
        return target;
    }
    *error = "more than " + std::to_string(kMaxCopies) + " damaged copies already exist";
    return {};
}

}  // namespace engine
