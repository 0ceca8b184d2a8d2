// An HTTP client for unit tests: each GET is answered from a script of replies the test sets up.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace testing_support {

struct FakeReply {
    std::string body;
    long status = 200;
    std::string error;  // non-empty: a transport error
    bool timed_out = false;
    bool never_finishes = false;  // stays pending until aborted
    int polls_before_done = 0;    // client polls that pass before the reply arrives (a slow server)

    static FakeReply Text(std::string text) {
        FakeReply reply;
        reply.body = std::move(text);
        return reply;
    }
    static FakeReply Refused() {
        FakeReply reply;
        reply.error = "Couldn't connect to server";
        return reply;
    }
    static FakeReply HttpStatus(long code) {
        FakeReply reply;
        reply.status = code;
        return reply;
    }
    static FakeReply TimeOut() {
        FakeReply reply;
        reply.error = "Timeout was reached";
        reply.timed_out = true;
        return reply;
    }
    // With polls = 2 the first two calls of Poll only count down and the third delivers the reply.
    static FakeReply Late(FakeReply reply, int polls) {
        reply.polls_before_done = polls;
        return reply;
    }
    static FakeReply Hanging() {
        FakeReply reply;
        reply.never_finishes = true;
        return reply;
    }
};

// reply_ is what will come, while error_ and body_ are what the caller may see now; they stay
// empty until the request is completed or aborted.
class FakeRequest final : public platform::HttpRequest {
  public:
    explicit FakeRequest(FakeReply reply) : reply_(std::move(reply)) {}

    bool IsDone() const override { return done_; }
    // A status of 400 or more counts as an error even though the transport worked.
    bool HasError() const override { return done_ && (!error_.empty() || reply_.status >= 400); }
    std::string Error() const override { return error_; }
    bool TimedOut() const override { return done_ && reply_.timed_out; }
    // 0 stands for no status: still pending, or ended by a transport error.
    long Status() const override { return done_ && reply_.error.empty() ? reply_.status : 0; }
    const std::string& Body() const override { return body_; }
    void Abort() override {
        if (!done_) {
            done_ = true;
            error_ = "aborted";
        }
    }

    // Called by the client's Poll: completes the request unless it never finishes.
    void Complete() {
        // This also keeps an aborted request as it is, so a later Poll can't replace its "aborted"
        // error with the reply.
        if (done_ || reply_.never_finishes) {
            return;
        }
        if (reply_.polls_before_done > 0) {
            --reply_.polls_before_done;
            return;
        }
        done_ = true;
        error_ = reply_.error;
        // A scripted 404 gets the error "HTTP 404"; its body is still handed over below, as only a
        // transport error leaves the body empty.
        if (error_.empty() && reply_.status >= 400) {
            error_ = "HTTP " + std::to_string(reply_.status);
        }
        if (reply_.error.empty()) {
            body_ = reply_.body;
        }
    }

  private:
    FakeReply reply_;
    bool done_ = false;
    std::string error_;
    std::string body_;
};

class FakeHttpClient final : public platform::HttpClient {
  public:
    // Replies are used in order; when they run out, the fallback answers (by default a refused connection).
    void Queue(FakeReply reply) { replies_.push_back(std::move(reply)); }
    void SetFallback(FakeReply reply) { fallback_ = std::move(reply); }

    std::shared_ptr<platform::HttpRequest> Get(const std::string& url,
                                               const platform::HttpOptions& /*options*/) override {
        requested_urls.push_back(url);
        // The fallback is copied, not moved, so it can answer any number of requests. A reply
        // queued after this call serves only later ones.
        FakeReply reply = fallback_;
        if (!replies_.empty()) {
            reply = std::move(replies_.front());
            replies_.pop_front();
        }
        auto request = std::make_shared<FakeRequest>(std::move(reply));
        pending_.push_back(request);
        return request;
    }
    void Poll() override {
        for (const auto& request : pending_) {
            request->Complete();
        }
        // Finished requests go after the loop, because erasing inside it would invalidate its
        // iterators.
        std::erase_if(pending_, [](const auto& request) { return request->IsDone(); });
    }
    bool HasPending() const override {
        for (const auto& request : pending_) {
            // An aborted request stays in the list until the next Poll, so a non-empty list alone
            // doesn't mean that work is pending.
            if (!request->IsDone()) {
                return true;
            }
        }
        return false;
    }
    // Returns at once, as replies advance only through Poll and waiting would bring none closer.
    void WaitForPending(double /*max_seconds*/) override {}

    std::vector<std::string> requested_urls;

  private:
    std::deque<FakeReply> replies_;
    FakeReply fallback_ = FakeReply::Refused();
    std::vector<std::shared_ptr<FakeRequest>> pending_;
};

}  // namespace testing_support
