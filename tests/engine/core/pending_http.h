// A fake HTTP client whose server needs some real time to answer: requests finish only while the host
// waits for them (WaitForPending), as a blocking wait on a live loopback server would.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/http.h"

namespace engine_test {

class PendingRequest final : public platform::HttpRequest {
  public:
    explicit PendingRequest(double answer_after_seconds) : remaining_seconds_(answer_after_seconds) {}

    bool IsDone() const override { return done_; }
    bool HasError() const override { return done_ && !error_.empty(); }
    std::string Error() const override { return error_; }
    bool TimedOut() const override { return false; }
    long Status() const override { return done_ && error_.empty() ? 200 : 0; }
    const std::string& Body() const override { return body_; }
    void Abort() override {
        if (!done_) {
            done_ = true;
            error_ = "aborted";
        }
    }

    // The host waited `seconds` of real time for the server.
    void Wait(double seconds) {
        remaining_seconds_ -= std::min(seconds, remaining_seconds_);
        if (!done_ && remaining_seconds_ <= 0.0) {
            done_ = true;
            body_ = "answer";
        }
    }

  private:
    double remaining_seconds_;  // real time the server still needs
    bool done_ = false;
    std::string error_;
    std::string body_;
};

class PendingHttp final : public platform::HttpClient {
  public:
    PendingHttp(const platform::Clock& clock, double answer_after_seconds)
        : clock_(clock), answer_after_seconds_(answer_after_seconds) {}

    std::shared_ptr<platform::HttpRequest> Get(const std::string& /*url*/,
                                               const platform::HttpOptions& /*options*/) override {
        requests_.push_back(std::make_shared<PendingRequest>(answer_after_seconds_));
        return requests_.back();
    }
    void Poll() override {
        if (events != nullptr) {
            events->push_back("Poll");
        }
    }
    bool HasPending() const override {
        return std::any_of(requests_.begin(), requests_.end(), [](const auto& r) { return !r->IsDone(); });
    }
    void WaitForPending(double max_seconds) override {
        wait_game_times.push_back(clock_.Time());
        for (const auto& request : requests_) {
            request->Wait(max_seconds);
        }
    }

    std::vector<std::string>* events = nullptr;  // "Poll" per frame when set
    std::vector<double> wait_game_times;         // game time at each WaitForPending

  private:
    const platform::Clock& clock_;
    double answer_after_seconds_;
    std::vector<std::shared_ptr<PendingRequest>> requests_;
};

}  // namespace engine_test
