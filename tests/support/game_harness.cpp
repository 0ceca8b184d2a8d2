// The headless game harness used by the game's scenario tests.
#include "support/game_harness.h"

#include <gtest/gtest.h>

#include <utility>

#include "game/core/base.h"
#include "game/core/game_setup.h"
#include "game/save/player.h"
#include "game/save/version.h"
#include "game/time/time_client.h"
#include "platform/widgets.h"

namespace testing_support {

namespace {

// Wires a headless engine to the harness's own services and drives the game frame by frame. A test
// boots, steps with RunUntil or RunFrames, then looks at the scene or the log. The game keeps
// static state that outlives an engine, so it is reset both before and after each harness. The
// destructor turns whatever LogProblems returns into test failures, so expected lines must be
// declared before the harness goes.
engine::EngineOptions HarnessOptions() {
    engine::EngineOptions options;
    options.headless = true;
    options.pending_wait_limit_seconds = 0.0;  // fake requests never need real time
    return options;
}

}  // namespace

// The cast gives both branches the base type, which selects the constructor below. That one points
// prefs at own_prefs, so a shared store has to be put back in the body.
GameHarness::GameHarness(engine::MemoryPreferenceStore* shared_prefs)
    : GameHarness(shared_prefs != nullptr ? static_cast<platform::PreferenceStore&>(*shared_prefs)
                                          : own_prefs) {
    prefs = shared_prefs != nullptr ? shared_prefs : &own_prefs;
}

GameHarness::GameHarness(platform::PreferenceStore& store) : prefs(&own_prefs), engine(HarnessOptions()) {
    // These resets come before the engine gets its services, so that nothing from an earlier
    // harness in the same process reaches the new game.
    starhold::Player::ResetStatics();
    starhold::ResetSceneStatics();
    starhold::Version::Instance = nullptr;  // the persistent object of an earlier engine is gone
    engine.SetPreferences(&store);
    engine.SetHttp(&http);
    engine.SetJson(&json);
    engine.SetResources(&resources);
    engine.SetAudio(&audio);
    engine.SetPurchases(&purchases);
    // Lines are compared whole, so another request id or another amount of gold would count as
    // undeclared.
    log_expectations_.Allow(platform::LogLevel::Warning, "Clean up unused saves. Request id: 1");
    log_expectations_.Allow(platform::LogLevel::Warning, "Adding free gold: 90");
}

GameHarness::~GameHarness() {
    // The body runs before the members are destroyed, so the engine's log can still be read.
    // ADD_FAILURE doesn't stop at the first problem; each one is reported.
    for (const std::string& problem : LogProblems()) {
        ADD_FAILURE() << "game log: " << problem;
    }
    starhold::Player::ResetStatics();
    starhold::ResetSceneStatics();
}

void GameHarness::Boot() {
    starhold::GameSettings settings;
    settings.services_url = kPlainUrl;
    settings.secure_services_url = kSecureUrl;
    starhold::InstallGame(settings);
}

// The condition is tested before every step and once more after the last, so one met by the final
// frame counts. With max_frames 0 it is tested once and no frame runs.
bool GameHarness::RunUntil(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) {
            return true;
        }
        // When Step returns false no more frames are run, and the condition decides the result.
        if (!engine.Step()) {
            return done();
        }
    }
    return done();
}

void GameHarness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.Step();
    }
}

bool GameHarness::Started() const {
    // The script pointer can be null, for example before Boot, and that counts as not started.
    return starhold::Base::script != nullptr && starhold::Base::script->game_started;
}

bool GameHarness::BootUntilStarted(int max_frames) {
    Boot();
    return RunUntil([this] { return Started(); }, max_frames);
}

void GameHarness::ExpectLog(platform::LogLevel level, std::string text) {
    log_expectations_.Expect(level, std::move(text));
}

// When called in mid-test, this also lists declared lines that simply haven't come yet.
std::vector<std::string> GameHarness::LogProblems() {
    const auto& lines = engine.Log().Lines();
    std::vector<WrittenLine> written;
    written.reserve(lines.size());
    for (const auto& line : lines) {
        written.push_back({line.level, line.text});
    }
    std::vector<std::string> problems = log_expectations_.Problems(written);
    // A full log can't show whether earlier lines were dropped, so reaching the limit exactly is
    // reported too.
    if (lines.size() >= engine::MemoryLog::kMaxLines) {
        problems.emplace_back("the log kept only its last " + std::to_string(engine::MemoryLog::kMaxLines) +
                              " lines; earlier ones went unchecked");
    }
    return problems;
}

int GameHarness::CountLog(std::string_view text) {
    int count = 0;
    for (const auto& line : engine.Log().Lines()) {
        count += line.text == text ? 1 : 0;
    }
    return count;
}

int GameHarness::CountLogPrefix(std::string_view prefix) {
    int count = 0;
    for (const auto& line : engine.Log().Lines()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        count += line.text.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

std::string GameHarness::LoadingLine() {
    platform::Node* line = engine.Scenes().FindByPath("Canvas/LoadingScreen_2/TextLoading");
    if (line == nullptr) {
        return {};
    }
    const auto* text = line->GetComponent<platform::Text>();
    return text != nullptr ? text->text : std::string();
}

}  // namespace testing_support
