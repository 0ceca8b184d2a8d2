// Temporary folders, raw-socket HTTP and time parsing shared by the server tests.
#include "test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace server_test {

// Gives the server tests a temporary folder, a bare HTTP exchange over loopback and a strict
// reader for the time reply. TempDir owns its folder from constructor to destructor, and mkdtemp
// fills in the name in place, so the edited pattern becomes the path. RequestFor builds a request
// text that SendRaw can send; SendRaw splits the answer into status, head and body, and
// ParseReplyTime reads such a body. Failing to create the folder aborts the run, while the network
// and parsing helpers report failure through their return values.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "starhold-server-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, so a failed cleanup does not
    // end the test run from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RawReply SendRaw(int port, std::string_view request) {
    RawReply reply;
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) {
        return reply;
    }
    // Five seconds for each single send or receive, not for the whole exchange, so a silent server
    // cannot hang the test.
    timeval limit{5, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(sock);
        return reply;
    }
    size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a connection closed by the server into an error instead of a SIGPIPE
        // that would end the test program. A reply may still have arrived by then, so it is read
        // even after a failed send.
        const ssize_t n = send(sock, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    // Read until the reply is complete (by its Content-Length) or the server closes, so a kept-alive
    // connection does not hold the test until its idle timeout.
    std::string raw;
    // The largest size_t means the length is not known yet, which keeps the loop reading.
    size_t wanted = std::string::npos;
    char buffer[4096];
    while (raw.size() < wanted) {
        const ssize_t n = recv(sock, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            break;
        }
        raw.append(buffer, static_cast<size_t>(n));
        const auto head_end = raw.find("\r\n\r\n");
        if (wanted == std::string::npos && head_end != std::string::npos) {
            // The name must start a line, so a header that merely ends in "content-length" does
            // not match.
            static const std::regex kLength(R"((^|\r\n)content-length: *(\d+))", std::regex::icase);
            std::smatch m;
            const std::string head = raw.substr(0, head_end);
            const bool is_head_reply = request.starts_with("HEAD ");
            if (std::regex_search(head, m, kLength)) {
                // The 4 is the blank line after the head: with head_end 100 and a length of 20,
                // reading stops at 124 bytes. A HEAD reply states a length but carries no body, so
                // waiting for one would run into the timeout.
                wanted = head_end + 4 + (is_head_reply ? 0 : std::stoul(m[2].str()));
            }
        }
    }
    close(sock);

    const auto head_end = raw.find("\r\n\r\n");
    // Without a blank line head_end is npos, so everything received becomes the head and the body
    // stays empty.
    reply.head = raw.substr(0, head_end);
    reply.body = head_end == std::string::npos ? "" : raw.substr(head_end + 4);
    int status = 0;
    // %*d skips the minor version without counting it, so a result of 1 means that the status was
    // read.
    if (std::sscanf(reply.head.c_str(), "HTTP/1.%*d %d", &status) == 1) {
        reply.status = status;
    }
    return reply;
}

std::string RequestFor(std::string_view method, std::string_view target) {
    return std::string(method) + " " + std::string(target) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

std::optional<std::chrono::system_clock::time_point> ParseReplyTime(std::string_view text) {
    static const std::regex kForm(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.(\d{7})Z)");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, kForm)) {
        return std::nullopt;
    }
    const auto number = [&m](size_t i) { return std::stoi(m[i].str()); };
    const std::chrono::year_month_day date{std::chrono::year{number(1)},
                                           std::chrono::month{static_cast<unsigned>(number(2))},
                                           std::chrono::day{static_cast<unsigned>(number(3))}};
    // The pattern checks digits only; this refuses dates that do not exist, such as 30 February.
    if (!date.ok()) {
        return std::nullopt;
    }
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;
    // The seven digits count 100 ns ticks, so .5000000 is half a second. The cast is explicit
    // because the system clock may be coarser than a tick on some platforms.
    return std::chrono::sys_days{date} + std::chrono::hours{number(4)} + std::chrono::minutes{number(5)} +
           std::chrono::seconds{number(6)} +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks{number(7)});
}

}  // namespace server_test
