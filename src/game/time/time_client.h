// The trusted clock: server time fetched once per run plus the device's monotonic time elapsed since.
#pragma once

#include <memory>
#include <string>

#include "game/time/date_time.h"
#include "platform/scene.h"
#include "platform/tasks.h"

namespace platform {
class Text;
class HttpRequest;
}  // namespace platform

namespace starhold {

class TimeClient : public platform::ComponentOf<TimeClient> {
  public:
    static constexpr double kRequestDeadlineSeconds = 5.0;  // game time an attempt may take
    static constexpr double kRetryPauseSeconds = 3.0;       // pause after a failed attempt
    static constexpr double kSlowReplyPauseSeconds = 2.0;   // at most, at the start of a retry

    static TimeClient* Instance;
    static bool connected;         // a server time arrived in this run
    static DateTime recent_date;   // server time of the last successful reply
    static float last_updated;     // device real time (s since start) at which that reply arrived
    static DateTime current_time;  // value last returned by GetCurrentTime
    static std::string url1;       // time server, plain scheme ("http://host:port/")
    static std::string url2;       // the same server, secure scheme ("https://host:port/")

    std::string success_server_save_str = "last_succ_srv";
    platform::Text* LoadingText = nullptr;

    // Sets the two addresses from the services address (a setting); the secure one defaults to the same host.
    static void ConfigureAddresses(const std::string& plain_url, const std::string& secure_url);
    // Clears the per-run statics (the client lives with the main scene).
    static void ResetStatics();

    void Awake() override;
    void StartClient(platform::Text* loading_text);
    static DateTime GetCurrentTime();

    std::string LastSuccessfulConnectionType() const;
    void SetLastSuccessfulConnectionType(const std::string& url);

  private:
    platform::Task ConnectTimeServer();
    void ShowLoadingLine(const std::string& text);

    bool error_ = false;
};

}  // namespace starhold
