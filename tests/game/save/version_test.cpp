// The version object: one persistent instance, its display text, and the version stamped into saves.
#include <gtest/gtest.h>

#include <optional>

#include "engine/json/rapidjson_codec.h"
#include "engine/log/memory_log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/scene_manager_impl.h"
#include "game/save/player.h"
#include "game/save/version.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "profile_fixture.h"
#include "support/services_scope.h"

namespace starhold {
namespace {

// Loads a scene containing a Version component through a real scene manager and follows that
// component into the persistent tree and into a save. The callback registered in SetUp runs at
// each load and reads scene_version_ at that moment, so a test can change the string between loads
// to tell the instances apart. Version::Instance and Player's state are static and are cleared for
// the next test.
class VersionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services_.emplace(
            platform::Services{.log = &log_, .prefs = &prefs_, .scenes = &scenes_, .json = &codec_});
        Player::ResetStatics();
        scenes_.RegisterScene(0, [this](platform::Node& root) {
            root.AddChild("Version").AddComponent<Version>().VersionString = scene_version_;
        });
    }
    void TearDown() override {
        Version::Instance = nullptr;  // the scene manager frees its trees without OnDestroy
        Player::ResetStatics();
        services_.reset();
    }

    engine::MemoryLog log_;
    engine::MemoryPreferenceStore prefs_;
    engine::RapidJsonCodec codec_;
    engine::SceneManagerImpl scenes_;
    std::optional<testing_support::ServicesScope> services_;
    std::string scene_version_ = "2.0.1";
};

TEST_F(VersionTest, TheFirstInstanceSurvivesSceneLoadsAndLaterOnesDestroyThemselves) {
    // With no instance the text is "-"; an instance with an empty VersionString gives "---", as
    // checked at the end.
    EXPECT_EQ(Version::VersionToText(), "-");
    ASSERT_TRUE(scenes_.LoadSceneNow(0));
    Version* first = Version::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode().SceneIndex(), platform::SceneManager::kPersistentScene);

    scene_version_ = "9.9.9";
    ASSERT_TRUE(scenes_.LoadSceneNow(0));
    // Carries out pending destructions first, so the counts below no longer include the second
    // instance.
    scenes_.FlushDestroyed();
    EXPECT_EQ(Version::Instance, first);
    EXPECT_EQ(scenes_.Root().GetComponentsInChildren<Version>(true).size(), 0U);
    EXPECT_EQ(scenes_.PersistentRoot().GetComponentsInChildren<Version>(true).size(), 1U);

    platform::Text line;
    Version::VersionToText(line);
    // Still the first scene's string, so the second load did not overwrite it with 9.9.9.
    EXPECT_EQ(line.text, "2.0.1");
    first->VersionString.clear();
    EXPECT_EQ(Version::VersionToText(), "---");
}

TEST_F(VersionTest, SavesRecordTheVersionOfTheGameThatSaved) {
    ASSERT_TRUE(scenes_.LoadSceneNow(0));
    // The value under cur_user names the key the profile is saved under, which the last check
    // reads, so it is set before saving.
    prefs_.SetString("cur_user", "default_user_id");
    Player::SetGameData(testing::SmallProfile());
    Player::SaveCurrentData();
    // Saving stamps the version into the profile in memory as well as into the stored text.
    EXPECT_EQ(Player::GameData()->last_version, "2.0.1");
    EXPECT_NE(prefs_.GetString("default_user_id").find(R"("last_version":"2.0.1")"), std::string::npos);
}

}  // namespace
}  // namespace starhold
