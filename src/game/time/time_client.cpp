// Fetches the trusted time from the time server, retrying forever with alternating schemes.
#include "game/time/time_client.h"

#include "platform/clock.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/save/player.h"
#include "game/services/localize.h"

#include "game/core/safeguards.h"

namespace starhold {

// Asks a server for the time until a reply parses, then works out the current time from that reply
// and the seconds the device has run since. StartClient launches the ConnectTimeServer coroutine,
// which swaps between the two addresses after a failure and leaves its result in the statics that
// GetCurrentTime reads. The address that worked is noted in the preferences and tried first at the
// next start. While connected is false, GetCurrentTime has no reply from the present run to build
// on.
TimeClient* TimeClient::Instance = nullptr;
bool TimeClient::connected = false;
DateTime TimeClient::recent_date{};
float TimeClient::last_updated = 0.0F;
DateTime TimeClient::current_time{};
std::string TimeClient::url1 = "http://127.0.0.1:8080/";
std::string TimeClient::url2 = "https://127.0.0.1:8080/";

void TimeClient::ConfigureAddresses(const std::string& plain_url, const std::string& secure_url) {
    url1 = plain_url;
    url2 = secure_url;
}

// recent_date and last_updated keep their values, so GetCurrentTime goes on counting from the
// earlier stamp until a new reply replaces both.
void TimeClient::ResetStatics() {
    Instance = nullptr;
    connected = false;
}

void TimeClient::Awake() {
    Instance = this;
    connected = false;
}

void TimeClient::StartClient(platform::Text* loading_text) {
    LoadingText = loading_text;
    platform::Current().tasks->Start(ConnectTimeServer(), &GetNode());
}

DateTime TimeClient::GetCurrentTime() {
    // The elapsed time is taken in single precision, as the device clock reports it.
    const float elapsed = static_cast<float>(platform::RealTime()) - last_updated;
    // With a reply stamped at 40 s and the device now at 100 s, this gives recent_date plus 60 s.
    current_time = recent_date + TimeSpan::FromSeconds(static_cast<double>(elapsed));
    return current_time;
}

std::string TimeClient::LastSuccessfulConnectionType() const {
    // With nothing stored the default 2 picks url2; a stored value other than 2 picks url1.
    // Keeping a number instead of the address lets the choice outlive a change of addresses.
    const int stored = platform::Current().prefs->GetInt(success_server_save_str, 2);
    return stored == 2 ? url2 : url1;
}

void TimeClient::SetLastSuccessfulConnectionType(const std::string& url) {
    platform::Current().prefs->SetInt(success_server_save_str, url == url1 ? 1 : 2);
}

void TimeClient::ShowLoadingLine(const std::string& text) {
    if (LoadingText != nullptr) {
        LoadingText->text = text;
    }
}

platform::Task TimeClient::ConnectTimeServer() {
    connected = false;
    error_ = false;
    std::string address = LastSuccessfulConnectionType();
    bool previous_failed = false;

    while (!connected) {
        platform::LogInfo("TimeClient: Connecting...");
        ShowLoadingLine(Localize("_connecting_"));
        if (previous_failed) {
            // Starting from url2, failed attempts go url2, url1, url2 and so on. The first attempt
            // skips the swap, so the remembered address gets its turn.
            address = address == url1 ? url2 : url1;
        }
        platform::HttpOptions options;
        options.timeout_seconds = kRequestDeadlineSeconds;
        const std::shared_ptr<platform::HttpRequest> request =
            platform::Current().http->Get(address, options);
        const double deadline = platform::GameTime() + kRequestDeadlineSeconds;

        while (!request->IsDone() && platform::GameTime() < deadline) {
            // error_ is still set from the previous attempt here, so the longer wait happens at
            // most once per request; later passes check once a frame.
            if (error_) {
                error_ = false;
                // The pause after a failure gives way to the reply: one that has arrived is read at once.
                const double pause_end = platform::GameTime() + kSlowReplyPauseSeconds;
                // A named value: GCC 12 destroyed the lambda's captured request too early when the wait was
                // a temporary inside the co_await.
                platform::WaitUntil reply_or_pause_end(
                    [request, pause_end] { return request->IsDone() || platform::GameTime() >= pause_end; });
                co_await std::move(reply_or_pause_end);
            } else {
                co_await platform::EndOfFrame();
            }
        }

        // A request still running at the deadline is abandoned and counts as a time-out.
        const bool abandoned = !request->IsDone();
        if (abandoned) {
            request->Abort();
        }
        if (abandoned || request->HasError()) {
            platform::LogError("TimeClient: error");
            error_ = true;
            const bool timed_out = abandoned || request->TimedOut() || platform::GameTime() >= deadline;
            // Without a time-out the first line stays empty, which keeps the connection hint on
            // the second line in both cases.
            ShowLoadingLine(std::string(timed_out ? "Error: time out!" : "") + "\n" +
                            Localize("check_connection"));
            previous_failed = true;
            co_await platform::WaitSeconds(kRetryPauseSeconds);
            continue;
        }

        const std::string body = request->Body();
        // An empty body skips the parser and ends in the same failure path as text that is not a
        // date.
        const std::optional<DateTime> parsed = body.empty() ? std::nullopt : DateTime::Parse(body);
        if (parsed) {
            platform::LogInfo("TimeClient: Time=" + parsed->ToIsoString());
            ShowLoadingLine(Localize("_loading_"));
            // The date and its device stamp must change together, with no co_await between them,
            // or GetCurrentTime would add the elapsed time to the wrong base.
            recent_date = *parsed;
            last_updated = static_cast<float>(platform::RealTime());
            Player::play_time_updated = *parsed;
            connected = true;
            SetLastSuccessfulConnectionType(address);
            platform::Current().prefs->Flush();
            co_return;
        }

        error_ = true;
        ShowLoadingLine("Error: '" + body + "'\n" + Localize("check_connection"));
        previous_failed = true;
        co_await platform::WaitSeconds(kRetryPauseSeconds);
    }
}

}  // namespace starhold
