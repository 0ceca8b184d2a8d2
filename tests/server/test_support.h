// Helpers for the server tests: a temporary folder, raw HTTP requests and reading the time reply.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server_test {

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

struct RawReply {
    int status = -1;   // -1 when no status line came back
    std::string head;  // status line and headers
    std::string body;
};

// Sends `request` byte for byte to 127.0.0.1:port and reads one reply (5 s read limit), so paths reach the
// server exactly as written, with no client-side normalising or encoding.
RawReply SendRaw(int port, std::string_view request);

// "GET <target> HTTP/1.1" with a Host header and Connection: close.
std::string RequestFor(std::string_view method, std::string_view target);

// Reads the server's "2026-12-23T01:38:30.1234567Z"; none unless it is exactly that form.
std::optional<std::chrono::system_clock::time_point> ParseReplyTime(std::string_view text);

}  // namespace server_test
