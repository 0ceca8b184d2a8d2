// The trusted time client: scheme alternation, error lines, retry pacing, the flush after a fetch and the
// elapsed-time clock.
#include "game/time/time_client.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/memory_preference_store.h"
#include "game/save/player.h"
#include "platform/preferences.h"
#include "support/fake_http.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeHttpClient;
using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kPlainUrl;
using testing_support::kSecureUrl;
using testing_support::kServerTime;

TEST(TimeClient, FirstRunTriesSecureThenPlainAndRemembersPlain) {
    GameHarness game;
    game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
    game.http.Queue(FakeReply::Refused());
    game.http.SetFallback(FakeReply::Text(kServerTime));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return TimeClient::connected; }));
    ASSERT_GE(game.http.requested_urls.size(), 2U);
    EXPECT_EQ(game.http.requested_urls[0], kSecureUrl);
    EXPECT_EQ(game.http.requested_urls[1], kPlainUrl);
    EXPECT_EQ(game.prefs->GetInt("last_succ_srv"), 1);
    EXPECT_EQ(TimeClient::recent_date, *DateTime::Parse(kServerTime));
    EXPECT_EQ(game.LoadingLine(), "_loading_");

    // The restart of the first launch starts with the address that answered last.
    const size_t before = game.http.requested_urls.size();
    ASSERT_TRUE(game.RunUntil([&] { return game.http.requested_urls.size() > before; }));
    EXPECT_EQ(game.http.requested_urls[before], kPlainUrl);
}

TEST(TimeClient, AReplyThatIsNotATimeIsShownAndTheOtherSchemeIsTriedThreeSecondsLater) {
    GameHarness game;
    game.prefs->SetInt("last_succ_srv", 1);
    game.http.Queue(FakeReply::Text("<html>maintenance</html>"));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return game.CountLog("TimeClient: Connecting...") == 1; }));
    const double first_attempt = game.engine.Clock().Time();
    ASSERT_TRUE(game.RunUntil([&] { return game.LoadingLine().rfind("Error: '", 0) == 0; }, 10));
    EXPECT_EQ(game.LoadingLine(), "Error: '<html>maintenance</html>'\ncheck_connection");

    ASSERT_TRUE(game.RunUntil([&] { return game.http.requested_urls.size() == 2; }));
    EXPECT_NEAR(game.engine.Clock().Time() - first_attempt, 3.0, 0.1);
    EXPECT_EQ(game.http.requested_urls[0], kPlainUrl);
    EXPECT_EQ(game.http.requested_urls[1], kSecureUrl);
    EXPECT_FALSE(TimeClient::connected);
}

TEST(TimeClient, ErrorLinesForRefusalsAndTimeOuts) {
    struct Case {
        FakeReply reply;
        const char* line;
    };
    const Case cases[] = {
        {FakeReply::Refused(), "\ncheck_connection"},
        {FakeReply::HttpStatus(503), "\ncheck_connection"},
        {FakeReply::TimeOut(), "Error: time out!\ncheck_connection"},
        {FakeReply::Hanging(), "Error: time out!\ncheck_connection"},
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
        game.http.Queue(c.reply);
        game.Boot();
        ASSERT_TRUE(game.RunUntil([&] { return game.CountLog("TimeClient: error") == 1; }, 1000)) << c.line;
        EXPECT_EQ(game.LoadingLine(), c.line);
        EXPECT_FALSE(TimeClient::connected);
    }
}

TEST(TimeClient, ARequestPastItsDeadlineIsAbandonedAfterFiveSeconds) {
    GameHarness game;
    game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
    game.http.Queue(FakeReply::Hanging());
    game.http.SetFallback(FakeReply::Text(kServerTime));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return game.CountLog("TimeClient: Connecting...") == 1; }));
    const double start = game.engine.Clock().Time();
    ASSERT_TRUE(game.RunUntil([&] { return game.CountLog("TimeClient: error") == 1; }));
    EXPECT_NEAR(game.engine.Clock().Time() - start, 5.0, 0.1);
    // 3 s pause, then the retry, whose reply comes with the next poll and is read at once.
    ASSERT_TRUE(game.RunUntil([] { return TimeClient::connected; }));
    EXPECT_NEAR(game.engine.Clock().Time() - start, 5.0 + 3.0, 0.1);
}

// The pause at the start of a retry's wait never holds back a reply: it is taken in the frame whose poll
// brings it, whether that is the first poll after the request or one during the 2 s.
TEST(TimeClient, AfterARefusalAndThePauseTheRetrysReplyIsTakenOnThePollThatBringsIt) {
    for (const int late_polls : {0, 30}) {
        GameHarness game;
        game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
        game.http.Queue(FakeReply::Refused());
        game.http.Queue(FakeReply::Late(FakeReply::Text(kServerTime), late_polls));
        game.Boot();
        ASSERT_TRUE(game.RunUntil([&] { return game.CountLog("TimeClient: error") == 1; }));
        const double refused_at = game.engine.Clock().Time();
        ASSERT_TRUE(game.RunUntil([&] { return game.http.requested_urls.size() == 2; }));
        EXPECT_NEAR(game.engine.Clock().Time() - refused_at, 3.0, 0.05) << late_polls;
        const int64_t sent_in_frame = game.engine.FramesRun();

        ASSERT_TRUE(game.RunUntil([] { return TimeClient::connected; }));
        EXPECT_EQ(game.engine.FramesRun() - sent_in_frame, late_polls + 1) << late_polls;
        EXPECT_EQ(game.http.requested_urls[1], kPlainUrl);
        EXPECT_EQ(game.CountLog("TimeClient: error"), 1);
    }
}

// An in-memory store that notes, at each flush, which address the time client had stored: what the flush made
// durable.
class FlushCountingStore final : public platform::PreferenceStore {
  public:
    int GetInt(std::string_view key, int default_value) override { return store_.GetInt(key, default_value); }
    float GetFloat(std::string_view key, float default_value) override {
        return store_.GetFloat(key, default_value);
    }
    std::string GetString(std::string_view key, std::string_view default_value) override {
        return store_.GetString(key, default_value);
    }
    void SetInt(std::string_view key, int value) override { store_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { store_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { store_.SetString(key, value); }
    bool HasKey(std::string_view key) override { return store_.HasKey(key); }
    void DeleteKey(std::string_view key) override { store_.DeleteKey(key); }
    void DeleteAll() override { store_.DeleteAll(); }
    std::string DescribeValue(std::string_view key) override { return store_.DescribeValue(key); }
    bool Flush() override {
        flushed_addresses.push_back(store_.GetInt("last_succ_srv", 0));
        return store_.Flush();
    }

    std::vector<int> flushed_addresses;  // "last_succ_srv" at each flush (0: not stored yet)

  private:
    engine::MemoryPreferenceStore store_;
};

// The client alone on a bare engine, so every flush is its own: failed attempts flush nothing, the fetched
// time is followed by exactly one flush, after the address that answered was stored.
TEST(TimeClient, ASuccessfulFetchFlushesTheStoreOnceAfterStoringTheAddress) {
    FlushCountingStore prefs;
    FakeHttpClient http;
    http.Queue(FakeReply::Refused());  // the secure address first (nothing stored yet), then the plain one
    http.Queue(FakeReply::HttpStatus(503));
    http.SetFallback(FakeReply::Text(kServerTime));
    {
        engine::Engine engine;
        engine.SetPreferences(&prefs);
        engine.SetHttp(&http);
        TimeClient::ResetStatics();
        TimeClient::ConfigureAddresses(kPlainUrl, kSecureUrl);
        auto& client = engine.Scenes().Root().AddChild("TimeClient").AddComponent<TimeClient>();
        client.StartClient(nullptr);
        for (int frame = 0; frame < 2000 && !TimeClient::connected; ++frame) {
            engine.Step();
        }
        ASSERT_TRUE(TimeClient::connected);
        EXPECT_EQ(http.requested_urls.size(), 3U) << "two failures, then the time";
        EXPECT_EQ(TimeClient::recent_date, *DateTime::Parse(kServerTime));
        for (int frame = 0; frame < 60; ++frame) {
            engine.Step();
        }
    }
    EXPECT_EQ(prefs.flushed_addresses, std::vector<int>{2}) << "one flush, with the secure address stored";
    TimeClient::ResetStatics();
    Player::ResetStatics();
}

TEST(TimeClient, CurrentTimeFollowsTheDeviceRunTime) {
    GameHarness game;
    game.http.SetFallback(FakeReply::Text(kServerTime));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return TimeClient::connected; }));
    const DateTime at_connect = TimeClient::GetCurrentTime();
    game.engine.Clock().JumpRealTime(3600.0);  // the app was suspended for an hour
    const TimeSpan passed = TimeClient::GetCurrentTime() - at_connect;
    EXPECT_NEAR(passed.TotalSeconds(), 3600.0, 0.01);
    EXPECT_EQ(TimeClient::current_time, at_connect + passed);
}

}  // namespace
}  // namespace starhold
