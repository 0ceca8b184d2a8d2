// Outcome of one curl transfer.
#include "engine/net/curl_request.h"

#include <curl/curl.h>

#include <cstring>

#include "engine/net/curl_http_client.h"

namespace engine {

// Owns one easy handle and turns the end of its transfer into an outcome the caller can read.
// OnData gathers the body while curl runs; then Finish or FailWithoutTransfer sets done_, clears
// client_ and frees the handle. Abort and FailWithoutTransfer leave a finished request as it is.
CurlRequest::CurlRequest(CurlHttpClient* client, void* easy, std::size_t max_body_bytes)
    : client_(client), easy_(easy), max_body_bytes_(max_body_bytes) {}

CurlRequest::~CurlRequest() {
    ReleaseHandle();
}

void CurlRequest::ReleaseHandle() {
    if (easy_ != nullptr) {
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
}

void CurlRequest::Abort() {
    if (done_) {
        return;
    }
    // Ours are never aborted half-way through a callback: everything runs on the main thread.
    if (client_ != nullptr) {
        // Comes first because the handle must leave the multi handle before it is freed.
        client_->Remove(easy_);
    }
    FailWithoutTransfer("aborted");
}

void CurlRequest::FailWithoutTransfer(std::string error) {
    if (done_) {
        return;
    }
    done_ = true;
    client_ = nullptr;
    error_ = std::move(error);
    ReleaseHandle();
}

void CurlRequest::Finish(int curl_code) {
    const auto code = static_cast<CURLcode>(curl_code);
    // Must precede ReleaseHandle; a transfer that got no reply leaves the status at 0.
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
    done_ = true;
    client_ = nullptr;
    // Checked before the general case, because curl reports a body stopped by OnData as a write
    // error, which would hide the real cause.
    if (too_large_ || code == CURLE_FILESIZE_EXCEEDED) {
        error_ = "reply body larger than " + std::to_string(max_body_bytes_) + " bytes";
        body_.clear();
    } else if (code != CURLE_OK) {
        timed_out_ = code == CURLE_OPERATION_TIMEDOUT;
        error_ = curl_easy_strerror(code);
        const std::size_t detail_length = strnlen(error_buffer_.data(), error_buffer_.size());
        if (detail_length > 0) {
            error_ += ": ";
            error_.append(error_buffer_.data(), detail_length);
            while (!error_.empty() && (error_.back() == '\n' || error_.back() == '\r')) {
                error_.pop_back();
            }
        }
    } else if (status_ >= 400) {
        // The body is kept, so the caller can still read the server's error reply.
        error_ = "HTTP " + std::to_string(status_);
    }
    ReleaseHandle();
}

std::size_t CurlRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<CurlRequest*>(self);
    const std::size_t bytes = size * count;
    // With a limit of 10 and 8 bytes held, 2 more are accepted and 3 are refused.
    if (request->body_.size() + bytes > request->max_body_bytes_) {
        request->too_large_ = true;
        return 0;  // anything but `bytes` makes curl stop the transfer
    }
    request->body_.append(data, bytes);
    return bytes;
}

}  // namespace engine
