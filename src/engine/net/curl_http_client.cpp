// libcurl multi client: set-up of each transfer, non-blocking progress and collection of results.
#include "engine/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/net/curl_request.h"
#include "platform/services.h"

namespace engine {

namespace {

// Drives HTTP GETs through one curl multi handle, shared by all transfers of a client. Get
// configures an easy handle owned by its CurlRequest, adds it to the multi handle and keeps a
// shared reference in active_ until the transfer ends. Perform moves transfers forward and
// CollectFinished then hands each result to its request, so the two run as a pair, in that order.
// A request that cannot start is still returned, already failed.
constexpr long kMaxTimeoutMs = 24L * 3600L * 1000L;  // keeps a silly timeout inside curl's long

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds up to whole milliseconds: 1.5 becomes 1500, and 0.0002 becomes 1 instead of a 0 that
// would lift the limit.
long TimeoutMs(double seconds) {
    // A zero, negative or NaN timeout would mean "no limit" to curl; treat it as the shortest one.
    if (!(seconds > 0.0)) {
        return 1;
    }
    const double ms = std::ceil(seconds * 1000.0);
    // Compared as doubles first, because casting infinity or a value too large for long is
    // undefined.
    return ms >= static_cast<double>(kMaxTimeoutMs) ? kMaxTimeoutMs : std::max(1L, static_cast<long>(ms));
}

// Every option is set explicitly, including those that equal curl's defaults, so the policy is visible.
bool Configure(CURL* easy, const std::string& url, const platform::HttpOptions& options,
               const CurlHttpConfig& config, CurlRequest* request) {
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // A redirect is therefore a finished reply: a 302 reaches the caller as status 302 without an
    // error.
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    // Signals would interrupt the game's own thread; curl's resolver thread times out DNS instead.
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMs(options.timeout_seconds)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!config.ca_file.empty()) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, config.ca_file.c_str()) == CURLE_OK;
    }
    // Stops a reply whose announced length is too large before its body is read; OnData applies
    // the same limit to the bytes that arrive.
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(config.max_body_bytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, config.user_agent.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->ErrorBuffer()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequest::OnData) == CURLE_OK;
    // curl keeps this raw pointer, and the one to the error buffer, so the request must live as
    // long as the transfer; its entry in active_ sees to that.
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, request) == CURLE_OK;
    return ok;
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpConfig config) : config_(std::move(config)) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // Without a multi handle Get adds nothing to active_, so Poll, WaitForPending and the
    // destructor do not pass the null handle to curl.
    if (multi_ == nullptr) {
        platform::LogError("HTTP: cannot create the curl multi handle; every request will fail");
    }
}

CurlHttpClient::~CurlHttpClient() {
    // Each easy handle leaves the multi handle before FailWithoutTransfer frees it, and the multi
    // handle goes last. That call also clears the request's client pointer, so a later Abort
    // cannot reach the destroyed client.
    for (auto& [easy, request] : active_) {
        curl_multi_remove_handle(multi_, easy);
        request->FailWithoutTransfer("aborted: the HTTP client was closed");
    }
    active_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

std::shared_ptr<platform::HttpRequest> CurlHttpClient::Get(const std::string& url,
                                                           const platform::HttpOptions& options) {
    CURL* easy = multi_ == nullptr ? nullptr : curl_easy_init();
    auto request = std::make_shared<CurlRequest>(this, easy, config_.max_body_bytes);
    if (easy == nullptr) {
        request->FailWithoutTransfer("cannot start an HTTP transfer (curl set-up failed)");
        return request;
    }
    if (!Configure(easy, url, options, config_, request.get())) {
        request->FailWithoutTransfer("cannot start an HTTP transfer: curl refused an option");
        return request;
    }
    const CURLMcode added = curl_multi_add_handle(multi_, easy);
    if (added != CURLM_OK) {
        request->FailWithoutTransfer(std::string("cannot start an HTTP transfer: ") +
                                     curl_multi_strerror(added));
        return request;
    }
    // Must come before CollectFinished, which looks the handle up here and would otherwise pass
    // over a transfer that ended at once.
    active_.emplace(easy, request);
    Perform();
    CollectFinished();
    return request;
}

void CurlHttpClient::Poll() {
    if (active_.empty()) {
        return;
    }
    Perform();
    CollectFinished();
}

void CurlHttpClient::WaitForPending(double max_seconds) {
    using Clock = std::chrono::steady_clock;
    // A limit of zero or less still gives one round of progress. With 2.5 seconds and nothing to
    // wake curl earlier, the waits are about 1000, 1000 and 500 ms.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, max_seconds)));
    while (!active_.empty()) {
        Perform();
        CollectFinished();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (active_.empty() || left <= 0) {
            break;
        }
        // Wakes on socket activity or curl's own next timer (resolves, time-outs), whichever is first.
        const CURLMcode polled =
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(left, 1000)), nullptr);
        if (polled != CURLM_OK) {
            platform::LogError(std::string("HTTP: waiting for transfers failed: ") +
                               curl_multi_strerror(polled));
            break;
        }
    }
}

void CurlHttpClient::Perform() {
    int running = 0;
    const CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) {
        platform::LogError(std::string("HTTP: curl_multi_perform failed: ") + curl_multi_strerror(code));
    }
}

void CurlHttpClient::CollectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        const int result = message->data.result;  // read before the handle is removed
        auto it = active_.find(easy);
        if (it == active_.end()) {
            continue;
        }
        // Moved out of the map first, so the request survives the erase even when the caller has
        // dropped its own reference.
        std::shared_ptr<CurlRequest> request = std::move(it->second);
        active_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        request->Finish(result);
    }
}

// Used by Abort. It only detaches the handle; the request frees it afterwards in
// FailWithoutTransfer.
void CurlHttpClient::Remove(void* easy) {
    auto it = active_.find(easy);
    if (it == active_.end()) {
        return;
    }
    curl_multi_remove_handle(multi_, easy);
    // The caller holds its own reference, so dropping ours here does not end the request's life.
    active_.erase(it);
}

}  // namespace engine
