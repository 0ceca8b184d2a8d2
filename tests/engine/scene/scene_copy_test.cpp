// Template copies: deep and independent, components cloned, the copies woken once the copy is complete.
#include <algorithm>

#include "scene_fixture.h"

namespace scene_test {
namespace {

using platform::Node;

// On Awake, looks for a component in its node's children: only works when the whole copy exists.
class ChildSeeker : public platform::ComponentOf<ChildSeeker> {
  public:
    void Awake() override { found_on_awake = GetNode().GetComponentInChildren<Recorder>(true) != nullptr; }
    bool found_on_awake = false;
};

class NotCopyable : public platform::ComponentOf<NotCopyable> {
  public:
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

TEST_F(SceneTest, InstantiateMakesAnIndependentDeepCopyAndWakesItWhenComplete) {
    std::vector<std::string> journal;
    Node& templ = Root().AddChild("Ship");
    templ.GetTransform().local_position = {1.0F, 2.0F, 3.0F};
    templ.AddComponent<ChildSeeker>();
    Node& hull = templ.AddChild("Hull");
    hull.AddComponent<Recorder>(&journal, "hull").value = 7;
    Node& engine_node = templ.AddChild("Engine");
    engine_node.SetActive(false);
    engine_node.AddComponent<Recorder>(&journal, "engine");
    journal.clear();

    Node& holder = Root().AddChild("Holder");
    Node& copy = platform::Instantiate(templ, &holder);

    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(copy.Name(), "Ship");
    EXPECT_EQ(copy.GetTransform().local_position, templ.GetTransform().local_position);
    ASSERT_NE(copy.FindPath("Hull"), nullptr);
    ASSERT_NE(copy.FindPath("Engine"), nullptr);
    EXPECT_FALSE(copy.FindPath("Engine")->ActiveSelf());
    EXPECT_TRUE(copy.GetComponent<ChildSeeker>()->found_on_awake);
    // Only the copy on the active node woke up.
    EXPECT_EQ(journal, (std::vector<std::string>{"hull:Awake", "hull:OnEnable"}));

    Recorder* copied = copy.FindPath("Hull")->GetComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, hull.GetComponent<Recorder>());
    EXPECT_EQ(copied->value, 7);
    copied->value = 9;
    copy.FindPath("Hull")->SetName("Renamed");
    EXPECT_EQ(hull.GetComponent<Recorder>()->value, 7);
    EXPECT_EQ(hull.Name(), "Hull");

    // The copy lives its own life: destroying it leaves the template alone.
    copy.Destroy();
    scenes_.FlushDestroyed();
    EXPECT_EQ(templ.ChildCount(), 2U);
    EXPECT_EQ(holder.ChildCount(), 0U);
}

TEST_F(SceneTest, InstantiateIntoItsOwnSubtreeCopiesTheTemplateAsItWas) {
    Node& templ = Root().AddChild("Row");
    Node& inner = templ.AddChild("Inner");
    inner.AddChild("Leaf").Destroy();  // marked destroyed: not copied

    Node& copy = platform::Instantiate(templ, &inner);
    EXPECT_EQ(copy.Parent(), &inner);
    EXPECT_EQ(copy.ChildCount(), 1U);
    EXPECT_EQ(copy.Child(0).ChildCount(), 0U);
    EXPECT_EQ(&platform::Instantiate(templ, nullptr).Scenes(), &scenes_);
    EXPECT_EQ(Root().Child(Root().ChildCount() - 1).Name(), "Row");
}

TEST_F(SceneTest, AComponentThatCannotBeCopiedIsLeftOutWithAWarning) {
    Node& templ = Root().AddChild("Templ");
    templ.AddComponent<NotCopyable>();
    templ.AddComponent<ChildSeeker>();
    Node& copy = platform::Instantiate(templ, nullptr);
    EXPECT_EQ(copy.GetComponent<NotCopyable>(), nullptr);
    EXPECT_NE(copy.GetComponent<ChildSeeker>(), nullptr);
    EXPECT_TRUE(log_.Contains("cannot be copied"));
}

}  // namespace
}  // namespace scene_test
