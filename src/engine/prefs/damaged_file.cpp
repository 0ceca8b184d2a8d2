// Moving damaged store files aside, log first, each rename on disk before the next.
#include "engine/prefs/damaged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kSuffixes = {"", "-wal", "-shm"};
// The order of the renames: a main file moved without its log would lose committed changes, and a log
// left beside a missing main file would be applied to the fresh file that takes its place.
constexpr std::array<const char*, 3> kMoveOrder = {"-wal", "-shm", ""};
constexpr std::string_view kAsideMark = ".damaged-";
constexpr int kMaxCopies = 1000;  // a bound, so a folder full of old copies cannot loop for long

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

}  // namespace

// Makes the renames in the folder durable, so a power cut cannot reorder them. Best effort: a file system
// that cannot sync a folder still gets the renames in order.
void SyncFolderOf(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

namespace {

// Moves what exists of the file and its companions to the target names, in kMoveOrder.
bool MoveInOrder(const fs::path& file, const fs::path& target, std::string* error,
                 const AsideRenameHook& after_rename) {
    for (const char* suffix : kMoveOrder) {
        const fs::path from = WithSuffix(file, suffix);
        const fs::path to = WithSuffix(target, suffix);
        if (!Exists(from)) {
            continue;
        }
        if (Exists(to)) {
            *error = "'" + to.string() + "' already exists";
            return false;
        }
        std::error_code code;
        fs::rename(from, to, code);
        if (code) {
            *error = "rename of '" + from.string() + "' failed: " + code.message();
            return false;
        }
        SyncFolderOf(file);
        if (after_rename) {
            after_rename(to);
        }
    }
    return true;
}

// The copy number of `<name>.damaged-<n>-wal` or `-shm`, or 0 for any other file name.
int CopyNumberOfCompanion(std::string_view entry, std::string_view name) {
    if (entry.size() <= name.size() + kAsideMark.size() || entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), kAsideMark.size()) != kAsideMark) {
        return 0;
    }
    std::string_view rest = entry.substr(name.size() + kAsideMark.size());
    int number = 0;
    size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])) != 0 &&
           number <= kMaxCopies) {
        number = number * 10 + (rest[digits] - '0');
        ++digits;
    }
    rest.remove_prefix(digits);
    return digits > 0 && (rest == "-wal" || rest == "-shm") ? number : 0;
}

}  // namespace

fs::path MoveDamagedDatabaseAside(const fs::path& file, std::string* error,
                                  const AsideRenameHook& after_rename) {
    for (int n = 1; n <= kMaxCopies; ++n) {
        fs::path target(file.string() + std::string(kAsideMark) + std::to_string(n));
        bool taken = false;
        for (const char* suffix : kSuffixes) {
            taken = taken || Exists(WithSuffix(target, suffix));
        }
        if (taken) {
            continue;
        }
        if (!Exists(file)) {
            const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                *error = "cannot create '" + target.string() + "'";
                return {};
            }
            fsync(fd);
            close(fd);
            SyncFolderOf(file);
        }
        if (!MoveInOrder(file, target, error, after_rename)) {
            return {};
        }
        return target;
    }
    *error = "more than " + std::to_string(kMaxCopies) + " damaged copies already exist";
    return {};
}

fs::path FinishInterruptedMoveAside(const fs::path& file, std::string* error,
                                    const AsideRenameHook& after_rename) {
    if (!Exists(file)) {
        return {};
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    int unfinished = 0;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const int n = CopyNumberOfCompanion(it->path().filename().string(), name);
        if (n > unfinished && !Exists(file.string() + std::string(kAsideMark) + std::to_string(n))) {
            unfinished = n;  // only the latest move can have stopped: each later one starts after it
        }
    }
    if (unfinished == 0) {
        return {};
    }
    fs::path target(file.string() + std::string(kAsideMark) + std::to_string(unfinished));
    if (!MoveInOrder(file, target, error, after_rename)) {
        return {};
    }
    return target;
}

}  // namespace engine
