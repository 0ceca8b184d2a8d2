// Headless pacing: the clocks stand still while an HTTP request is pending, so a slow server still answers
// before the request's game-time deadline; windowed hosts never wait.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "pending_http.h"
#include "platform/services.h"
#include "platform/tasks.h"

namespace engine_test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Outcome {
    bool answered = false;
    double game_seconds = 0.0;  // when the task saw the request end
    int64_t frame = 0;
};

// What game code does: ask, then poll each frame against a game-time deadline.
platform::Task AskWithDeadline(double deadline_seconds, Outcome* outcome) {
    co_await platform::NextFrame();
    const platform::Clock& clock = *platform::Current().clock;
    const auto request = platform::Current().http->Get("http://127.0.0.1/");
    const double deadline = clock.Time() + deadline_seconds;
    co_await platform::WaitUntil([&] { return request->IsDone() || clock.Time() > deadline; });
    outcome->answered = request->IsDone();
    outcome->game_seconds = clock.Time();
    outcome->frame = clock.FrameCount();
}

std::unique_ptr<engine::Engine> MakeEngine(bool headless, double wait_limit_seconds = 120.0) {
    engine::EngineOptions options;
    options.headless = headless;
    options.pending_wait_limit_seconds = wait_limit_seconds;
    auto engine = std::make_unique<engine::Engine>(options);
    engine->Scenes().RegisterScene(0, [](platform::Node&) {});
    engine->Scenes().LoadSceneNow(0);
    return engine;
}

TEST(HeadlessPacing, SlowServerAnswersBeforeTheGameTimeDeadline) {
    auto engine = MakeEngine(true);
    PendingHttp http(engine->Clock(), 2.0);  // the server needs 2 s; the deadline is 0.5 s of game time
    engine->SetHttp(&http);
    Outcome outcome;
    engine->Tasks().Start(AskWithDeadline(0.5, &outcome));
    for (int i = 0; i < 10; ++i) {
        engine->Step();
    }
    EXPECT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.frame, 2);
    EXPECT_NEAR(outcome.game_seconds, 2 * kFrame, 1e-12);
    // One wait, before frame 2 advanced the clock; none once nothing was pending.
    ASSERT_EQ(http.wait_game_times.size(), 1U);
    EXPECT_NEAR(http.wait_game_times[0], kFrame, 1e-12);
}

TEST(HeadlessPacing, ClientThatGivesUpDoesNotStopTheFrames) {
    // Each wait ends at the limit with the request still pending (its own time-out would end it later).
    auto engine = MakeEngine(true, 0.5);
    PendingHttp http(engine->Clock(), 3.0);
    engine->SetHttp(&http);
    Outcome outcome;
    engine->Tasks().Start(AskWithDeadline(5.0, &outcome));
    for (int i = 0; i < 10; ++i) {
        engine->Step();
    }
    EXPECT_EQ(http.wait_game_times.size(), 6U);  // frames 2..7; answered after 6 x 0.5 s
    EXPECT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.frame, 7);
    EXPECT_NEAR(engine->Clock().Time(), 10 * kFrame, 1e-12);
}

TEST(HeadlessPacing, WindowedHostNeverWaits) {
    auto engine = MakeEngine(false);
    PendingHttp http(engine->Clock(), 2.0);
    engine->SetHttp(&http);
    Outcome outcome;
    engine->Tasks().Start(AskWithDeadline(0.5, &outcome));
    for (int i = 0; i < 5; ++i) {
        engine->Step();
    }
    EXPECT_TRUE(http.wait_game_times.empty());
    EXPECT_FALSE(outcome.answered);
}

}  // namespace
}  // namespace engine_test
