// Resolves request paths to files of the content folder without ever leaving it, and reads them.
#include "server/content_folder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace server {
namespace {

// A request path becomes bytes here in three steps: Open fixes the folder as a canonical path,
// Resolve turns "/name" into a real file directly inside it, and ReadWholeFile loads that file
// under a size cap. Resolve tests the name as text before it asks the file system. A refusal at
// any step comes back as an empty optional.
constexpr size_t kMaxFileNameBytes = 255;  // the longest name the usual file systems allow

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::optional<ContentFolder> ContentFolder::Open(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(dir, ec);
    if (ec || !std::filesystem::is_directory(canonical, ec)) {
        if (error != nullptr) {
            *error = "content folder '" + dir.string() + "' is not an existing folder";
        }
        return std::nullopt;
    }
    return ContentFolder(canonical);
}

std::optional<std::filesystem::path> ContentFolder::Resolve(std::string_view request_path) const {
    if (!request_path.starts_with('/')) {
        return std::nullopt;
    }
    const std::string_view name = request_path.substr(1);
    if (!IsPlainFileName(name)) {
        return std::nullopt;
    }
    // canonical() follows links, so a link that points out of the folder resolves elsewhere and is refused.
    std::error_code ec;
    const auto real = std::filesystem::canonical(dir_ / std::string(name), ec);
    // The whole parent path is compared, not a prefix: with folder /srv/c, a link to
    // /srv/c/sub/a.txt is refused and one to /srv/c/b.txt is accepted.
    if (ec || real.parent_path() != dir_ || !std::filesystem::is_regular_file(real, ec)) {
        return std::nullopt;
    }
    return real;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileNameBytes || name.front() == '.') {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, a signed char would make UTF-8 bytes negative and the control-byte
        // test would refuse them.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

std::string_view ContentTypeFor(std::string_view file_name) {
    if (EndsWithNoCase(file_name, ".json")) {
        return "application/json; charset=utf-8";
    }
    if (EndsWithNoCase(file_name, ".txt")) {
        return "text/plain; charset=utf-8";
    }
    return "application/octet-stream";
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t max_bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16 * 1024];
    // The last block is usually short, which fails read() but leaves its bytes in gcount(). A
    // 20000-byte file gives 16384, then 3616, then 0, which ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        if (bytes.size() > max_bytes) {
            return std::nullopt;
        }
    }
    // Reaching the end sets only eofbit and failbit, so badbit here means a real read error.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace server
