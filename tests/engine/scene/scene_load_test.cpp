// Scene loads: deferred to the end of the frame, old objects destroyed, persistent ones kept, hooks run.
#include <algorithm>

#include "scene_fixture.h"

namespace scene_test {
namespace {

using platform::Node;

// Looks up a node by name in Awake, as controllers do with the objects of their scene.
class Finder : public platform::ComponentOf<Finder> {
  public:
    explicit Finder(std::string wanted) : wanted_(std::move(wanted)) {}
    // Looks just once, so the result shows whether the wanted node already existed when Awake ran.
    void Awake() override { found = platform::Current().scenes->FindByName(wanted_) != nullptr; }
    bool found = false;

  private:
    std::string wanted_;
};

// Registers two small scenes and an unload hook that all write to journal_, so the order of
// building, destroying and unloading can be read from one sequence. The builders run when a scene
// is loaded, not when it is registered.
class SceneLoadTest : public SceneTest {
  protected:
    SceneLoadTest() {
        scenes_.RegisterScene(0, [this](Node& root) {
            journal_.push_back("build 0");
            root.AddChild("Gate").AddComponent<Recorder>(&journal_, "gate");
        });
        scenes_.RegisterScene(1, [this](Node& root) {
            journal_.push_back("build 1");
            // The controller comes before the canvas it looks up; Awakes wait for the whole scene.
            root.AddChild("Controller").AddComponent<Finder>("Canvas");
            root.AddChild("Canvas").AddChild("Button");
        });
        scenes_.AddSceneUnloadHook([this] { journal_.push_back("unload hook"); });
    }

    std::vector<std::string> journal_;
};

TEST_F(SceneLoadTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(scenes_.LoadSceneNow(0));
    EXPECT_EQ(scenes_.ActiveSceneIndex(), 0);
    Node& keeper = Root().AddChild("Keeper");
    keeper.AddComponent<Recorder>(&journal_, "keeper");
    keeper.GetTransform().local_position = {5.0F, 0.0F, 0.0F};
    scenes_.MakePersistent(keeper);
    EXPECT_EQ(keeper.SceneIndex(), platform::SceneManager::kPersistentScene);
    EXPECT_EQ(keeper.GetTransform().WorldPosition().x, 5.0F);
    // A weak token shows that the node is gone without touching a pointer to a destroyed object.
    const std::weak_ptr<void> gate_token = scenes_.FindByName("Gate")->LifeToken();
    journal_.clear();

    // Only records the request. The old scene stays active and keeps running its steps until
    // ApplyPendingLoad makes the switch.
    scenes_.LoadScene(1);
    EXPECT_TRUE(scenes_.IsLoadPending());
    scenes_.RunStart();
    scenes_.RunUpdate();
    EXPECT_NE(scenes_.FindByName("Gate"), nullptr) << "the old scene lasts until the end of the frame";
    EXPECT_EQ(scenes_.ActiveSceneIndex(), 0);

    EXPECT_TRUE(scenes_.ApplyPendingLoad());
    EXPECT_EQ(scenes_.ActiveSceneIndex(), 1);
    EXPECT_TRUE(gate_token.expired());
    EXPECT_EQ(scenes_.FindByName("Gate"), nullptr);
    // Comparing addresses proves that the same object survived, not a copy of it.
    EXPECT_EQ(scenes_.FindByName("Keeper"), &keeper);
    ASSERT_NE(scenes_.FindByPath("Canvas/Button"), nullptr);
    EXPECT_EQ(scenes_.FindByPath("Canvas/Button")->SceneIndex(), 1);
    EXPECT_TRUE(scenes_.FindByName("Controller")->GetComponent<Finder>()->found);

    // Gives the index of the first matching entry, or the journal's size when there is none, so a
    // missing entry on the left of EXPECT_LT fails the check.
    const auto position = [this](const std::string& entry) {
        return std::find(journal_.begin(), journal_.end(), entry) - journal_.begin();
    };
    // A load first destroys the old nodes, then calls the unload hooks, then builds the new scene.
    EXPECT_LT(position("gate:OnDestroy"), position("unload hook"));
    EXPECT_LT(position("unload hook"), position("build 1"));
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "keeper:OnDestroy"), 0);
    EXPECT_FALSE(scenes_.ApplyPendingLoad()) << "nothing pending any more";
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedAndTheLastRequestOfAFrameWins) {
    ASSERT_TRUE(scenes_.LoadSceneNow(0));
    scenes_.LoadScene(7);
    EXPECT_FALSE(scenes_.IsLoadPending());
    EXPECT_TRUE(log_.Contains("LoadScene: no scene with index 7"));

    scenes_.LoadScene(1);
    // Replaces the request for scene 1. Scene 0 is already active, yet it is built again: asking
    // for the current scene reloads it.
    scenes_.LoadScene(0);
    journal_.clear();
    Frame();
    EXPECT_EQ(scenes_.ActiveSceneIndex(), 0);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "build 0"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "build 1"), 0);
}

TEST_F(SceneLoadTest, RemovedUnloadHooksNoLongerRun) {
    int calls = 0;
    const int id = scenes_.AddSceneUnloadHook([&calls] { ++calls; });
    scenes_.LoadSceneNow(0);
    EXPECT_EQ(calls, 0) << "the first load unloads nothing";
    // Leaving scene 0 calls the hook once. The next load leaves scene 1 after the hook was
    // removed, so the count stays at 1.
    scenes_.LoadSceneNow(1);
    scenes_.RemoveSceneUnloadHook(id);
    scenes_.LoadSceneNow(0);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace scene_test
