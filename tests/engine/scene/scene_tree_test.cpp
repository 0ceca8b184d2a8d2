// Scene tree: lookups by name and path, active flags, reparenting, deferred destruction and hook errors.
#include <algorithm>

#include "scene_fixture.h"

namespace scene_test {
namespace {

using platform::Node;

// Checks how nodes are found, switched on and off, moved and destroyed, and how the scene manager
// copes with hooks that misbehave. Recorders write "tag:hook" entries to a journal, and Count
// tells how often one exact entry occurs, which shows that a hook ran once and not twice. Destroy
// only marks a node, so the tests call FlushDestroyed or run a Frame before they expect it to be
// gone.
int Count(const std::vector<std::string>& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

TEST_F(SceneTest, FindIsDepthFirstIncludesInactiveAndPathsFollowChildNames) {
    Node& canvas = Root().AddChild("Canvas");
    Node& panel = canvas.AddChild("Panel");
    Node& deep_ok = panel.AddChild("Ok");
    Node& hidden = canvas.AddChild("Hidden");
    // Both Ok nodes lie at the same depth. Panel was added before Hidden, so a search from the
    // root meets Panel's Ok first.
    Node& later_ok = hidden.AddChild("Ok");
    hidden.SetActive(false);

    EXPECT_EQ(Root().Find("Ok"), &deep_ok);  // first in depth-first order, not the shallower later one
    EXPECT_EQ(canvas.Find("Hidden"), &hidden);
    EXPECT_EQ(hidden.Find("Ok"), &later_ok);
    EXPECT_EQ(canvas.Find("Canvas"), nullptr);  // descendants only

    EXPECT_EQ(canvas.FindPath("Panel/Ok"), &deep_ok);
    EXPECT_EQ(canvas.FindPath("Hidden/Ok"), &later_ok);
    EXPECT_EQ(canvas.FindPath("Ok"), nullptr);  // not a direct child
    EXPECT_EQ(canvas.FindPath("Panel/Missing"), nullptr);
    EXPECT_EQ(canvas.FindPath(""), &canvas);
    EXPECT_EQ(scenes_.FindByPath("Canvas/Panel/Ok"), &deep_ok);
    // The root's own name is not part of the path, so the result can be passed straight to
    // FindByPath.
    EXPECT_EQ(deep_ok.Path(), "Canvas/Panel/Ok");
}

TEST_F(SceneTest, ActiveInHierarchyFollowsParentsAndWakesOnFirstActivation) {
    std::vector<std::string> journal;
    Node& parent = Root().AddChild("Parent");
    Node& child = parent.AddChild("Child");
    parent.SetActive(false);
    auto& recorder = child.AddComponent<Recorder>(&journal, "c");

    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(journal.empty()) << "no Awake on an inactive node";

    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));

    child.SetActive(false);
    parent.SetActive(false);
    parent.SetActive(true);  // the child stays off by its own flag
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetActive(true);
    recorder.SetEnabled(false);
    // Awake ran once, at the first activation. OnEnable ran then and when the child was switched
    // back on; OnDisable ran when the child was switched off and when the component was disabled.
    // Toggling the parent while the child was off added nothing.
    EXPECT_EQ(Count(journal, "c:Awake"), 1);
    EXPECT_EQ(journal.back(), "c:OnDisable");
    EXPECT_EQ(Count(journal, "c:OnEnable"), 2);
    EXPECT_EQ(Count(journal, "c:OnDisable"), 2);

    // A child added under an inactive parent starts inactive in the hierarchy.
    parent.SetActive(false);
    EXPECT_FALSE(parent.AddChild("Late").ActiveInHierarchy());
}

TEST_F(SceneTest, SetParentKeepsWorldPlacementOnRequestAndRefusesCycles) {
    Node& a = Root().AddChild("A");
    a.GetTransform().local_position = {10.0F, 0.0F, 0.0F};
    a.GetTransform().local_scale = glm::vec3(2.0F);
    Node& b = Root().AddChild("B");
    b.GetTransform().local_position = {1.0F, 2.0F, 3.0F};

    // Keeping the world placement means solving for local values: x becomes (1 - 10) / 2 = -4.5,
    // and the local scale becomes 0.5 to cancel the parent's 2.
    b.SetParent(&a, true);
    EXPECT_EQ(b.Parent(), &a);
    const glm::vec3 world = b.GetTransform().WorldPosition();
    EXPECT_NEAR(world.x, 1.0F, 1e-5F);
    EXPECT_NEAR(world.y, 2.0F, 1e-5F);
    EXPECT_NEAR(world.z, 3.0F, 1e-5F);
    EXPECT_NEAR(b.GetTransform().LossyScale().x, 1.0F, 1e-5F);

    // Without the second argument the local values stay and the world position changes: the node
    // now stands at x = -4.5 instead of 1.
    b.SetParent(nullptr);  // back to the top of the scene, local values kept
    EXPECT_EQ(b.Parent(), &Root());
    EXPECT_NEAR(b.GetTransform().local_position.x, -4.5F, 1e-5F);

    Node& a_child = a.AddChild("AChild");
    // Would make a loop in the tree, so the call is refused with a log entry and the node keeps
    // its parent.
    a.SetParent(&a_child);
    EXPECT_EQ(a.Parent(), &Root());
    EXPECT_TRUE(log_.Contains("cannot move under itself"));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> journal;
    Node& doomed = Root().AddChild("Doomed");
    doomed.AddComponent<Recorder>(&journal, "parent");
    Node& child = doomed.AddChild("Child");
    child.AddComponent<Recorder>(&journal, "child");
    const std::weak_ptr<void> parent_token = doomed.LifeToken();
    const std::weak_ptr<void> child_token = child.LifeToken();

    doomed.Destroy();
    // A repeated call changes nothing: OnDestroy is still counted once after the flush.
    doomed.Destroy();
    EXPECT_TRUE(doomed.IsDestroyed());
    // The mark reaches the whole subtree at once, although the nodes can still be found until the
    // flush. IsDestroyed is how code tells such a node from a live one.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(scenes_.FindByName("Doomed"), &doomed) << "still there during the frame";
    EXPECT_FALSE(parent_token.expired());
    EXPECT_EQ(Count(journal, "parent:OnDestroy"), 0);

    scenes_.FlushDestroyed();
    EXPECT_EQ(scenes_.FindByName("Doomed"), nullptr);
    EXPECT_EQ(scenes_.FindByName("Child"), nullptr);
    EXPECT_TRUE(parent_token.expired());
    EXPECT_TRUE(child_token.expired());
    EXPECT_EQ(Count(journal, "parent:OnDestroy"), 1);
    EXPECT_EQ(Count(journal, "child:OnDestroy"), 1);
    EXPECT_EQ(Count(journal, "parent:OnDisable"), 1);

    scenes_.FlushDestroyed();
    EXPECT_EQ(Count(journal, "parent:OnDestroy"), 1);
}

TEST_F(SceneTest, OnDestroyMayDestroyMoreObjectsIncludingItsOwnChildren) {
    std::vector<std::string> journal;
    Node& first = Root().AddChild("First");
    Node& own_child = first.AddChild("OwnChild");
    Node& other = Root().AddChild("Other");
    other.AddComponent<Recorder>(&journal, "other");
    auto& recorder = first.AddComponent<Recorder>(&journal, "first");
    // OwnChild already carries the mark from its parent's Destroy, while Other is still live and
    // gets marked during the flush. Both cases must be finished by the same FlushDestroyed call.
    recorder.on_destroy = [&own_child, &other](Recorder&) {
        own_child.Destroy();
        other.Destroy();
    };
    // An OnDestroy that keeps making and destroying objects is cut off instead of hanging.
    Node& loop = Root().AddChild("Loop");
    auto& looper = loop.AddComponent<Recorder>(&journal, "loop");
    // Each destroyed node leaves a sibling that is already marked and carries the same callback,
    // so the work never runs out by itself. FlushDestroyed has to stop at some limit, which the
    // log entry checked below confirms.
    looper.on_destroy = [](Recorder& self) {
        Node& next = self.GetNode().Parent()->AddChild("Loop");
        next.AddComponent<Recorder>(self).on_destroy = self.on_destroy;
        next.Destroy();
    };

    first.Destroy();
    loop.Destroy();
    scenes_.FlushDestroyed();
    EXPECT_EQ(scenes_.FindByName("First"), nullptr);
    EXPECT_EQ(scenes_.FindByName("Other"), nullptr);
    EXPECT_EQ(Count(journal, "other:OnDestroy"), 1);
    EXPECT_TRUE(log_.Contains("keep destroying others"));
}

TEST_F(SceneTest, AnExceptionInAHookIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> journal;
    Node& bad = Root().AddChild("Bad");
    bad.AddComponent<Recorder>(&journal, "bad").on_update = [](Recorder&) {
        throw std::runtime_error("boom");
    };
    Root().AddChild("Good").AddComponent<Recorder>(&journal, "good");

    Frame();
    // The message names the hook and the node, so a failure can be traced to its source.
    EXPECT_TRUE(log_.Contains("Update of Bad failed: boom"));
    EXPECT_EQ(Count(journal, "good:Update"), 1);
    // A throw costs the component only that one call; it still gets the later steps of the same
    // frame.
    EXPECT_EQ(Count(journal, "bad:LateUpdate"), 1);
}

}  // namespace
}  // namespace scene_test
