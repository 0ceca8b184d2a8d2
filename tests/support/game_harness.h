// Boots the whole game on the headless engine with an in-memory store and scripted HTTP replies, and fails
// the test for any warning or error in its log that the test did not declare.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/silent_audio.h"
#include "engine/core/engine.h"
#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/purchases/local_store.h"
#include "engine/system/asset_resources.h"
#include "platform/log.h"
#include "support/fake_http.h"
#include "support/log_expectations.h"

namespace testing_support {

inline constexpr const char* kServerTime = "2026-12-23T01:38:30.0000000Z";
inline constexpr const char* kPlainUrl = "http://time.test/";
inline constexpr const char* kSecureUrl = "https://time.test/";

class GameHarness {
  public:
    // `prefs` lets two runs share one store (a second launch); null uses the harness's own.
    explicit GameHarness(engine::MemoryPreferenceStore* prefs = nullptr);
    // Runs on another store, such as the SQLite store on disk (`prefs` is then the unused own store).
    explicit GameHarness(platform::PreferenceStore& store);
    // Fails the running test with LogProblems(), if any.
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Installs the game and loads the start-up scene.
    void Boot();
    // Steps frames until `done` holds; false when `max_frames` ran first.
    bool RunUntil(const std::function<bool()>& done, int max_frames = 20000);
    void RunFrames(int frames);
    bool Started() const;
    // Runs until the game has started (a first launch restarts once on the way).
    bool BootUntilStarted(int max_frames = 20000);

    // Declares a warning or error line this test expects: it must be written at least once, and every line
    // of that level and text is then accepted. The two warnings of every new game (the one-time clean-up of
    // old keys and the starting gold) are accepted without declaring.
    void ExpectLog(platform::LogLevel level, std::string text);
    // The warning and error lines written so far that were not declared, and the declared ones not written.
    std::vector<std::string> LogProblems();

    // Log lines equal to `text`.
    int CountLog(std::string_view text);
    // Log lines that begin with `prefix`.
    int CountLogPrefix(std::string_view prefix);
    // The loading screen's text line of the scene in front, or empty.
    std::string LoadingLine();

    // The services come first so that they outlive the engine (its tasks die in its destructor).
    FakeHttpClient http;
    engine::MemoryPreferenceStore own_prefs;
    engine::MemoryPreferenceStore* prefs;
    engine::RapidJsonCodec json;
    engine::AssetResources resources{STARHOLD_ASSETS_DIR};
    engine::SilentAudio audio;
    engine::LocalStore purchases;
    engine::Engine engine;

  private:
    LogExpectations log_expectations_;
};

}  // namespace testing_support
