// Pointer crossings: a finger entering and leaving nodes while it is down, swipes, presses, covers.
#include <string>
#include <vector>

#include "engine/scene/input_state.h"
#include "engine/scene/interface_events.h"
#include "widget_fixture.h"

namespace scene_test {
namespace {

using platform::Node;

class PointerEventsTest : public WidgetTest {
  protected:
    // A 100x100 target whose events are written to the journal as "<name>:<event>".
    Node& Target(const std::string& name, glm::vec2 min) {
        Node& node = Box(*canvas_node_, name, min, {100, 100});
        node.AddComponent<platform::Image>();
        auto& events = node.AddComponent<platform::PointerEvents>();
        events.OnPointerEnter.AddListener([this, name] { journal_.push_back(name + ":Enter"); });
        events.OnPointerExit.AddListener([this, name] { journal_.push_back(name + ":Exit"); });
        events.OnPointerDown.AddListener([this, name] { journal_.push_back(name + ":Down"); });
        events.OnPointerUp.AddListener([this, name] { journal_.push_back(name + ":Up"); });
        return node;
    }
    // One frame of input as the engine runs it.
    void InputFrame() {
        input_.Advance();
        events_.Process(input_);
    }

    engine::InputState input_;
    engine::InterfaceEvents events_{scenes_};
    std::vector<std::string> journal_;
};

using Journal = std::vector<std::string>;

TEST_F(PointerEventsTest, AFastSwipeEntersEveryTargetItCrossesOnce) {
    Target("A", {100, 500});
    Node& b = Target("B", {300, 500});
    Target("C", {500, 500});
    // A label over B catches pointers; its events belong to B.
    Box(b, "Label", {0, 0}, {100, 100}).AddComponent<platform::Text>().raycast_target = true;

    // Frames jump 200 px at a time (and the last two moves fall into one frame): the path between the
    // points is followed, so nothing in between is skipped.
    input_.TouchDown(3, {50, 550});
    InputFrame();
    for (const float x : {250.0F, 450.0F}) {
        input_.TouchMove(3, {x, 550});
        InputFrame();
    }
    input_.TouchMove(3, {600, 550});
    input_.TouchMove(3, {700, 550});
    InputFrame();
    input_.TouchUp(3, {700, 550});
    InputFrame();
    EXPECT_EQ(journal_, (Journal{"A:Enter", "A:Exit", "B:Enter", "B:Exit", "C:Enter", "C:Exit"}));

    // A mouse moving with no button held touches nothing.
    journal_.clear();
    input_.MouseMove({150, 550});
    input_.MouseMove({550, 550});
    InputFrame();
    EXPECT_TRUE(journal_.empty());
}

TEST_F(PointerEventsTest, DownAndUpGoToThePressedTargetEnterAndExitFollowTheFinger) {
    Target("A", {100, 100});
    Target("B", {300, 100});
    events_.PointerDown(1, {150, 150});
    events_.PointerMove(1, {350, 150});
    EXPECT_EQ(events_.PointerUp(1, {350, 150}), nullptr);
    EXPECT_EQ(journal_, (Journal{"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Up", "B:Exit"}));

    // A tap made in code is a whole press; a cancelled touch lifts too.
    journal_.clear();
    events_.ClickAt({150, 150});
    events_.PointerDown(2, {350, 150});
    events_.PointerCancel(2);
    EXPECT_EQ(journal_,
              (Journal{"A:Enter", "A:Down", "A:Up", "A:Exit", "B:Enter", "B:Down", "B:Up", "B:Exit"}));
}

TEST_F(PointerEventsTest, CoveredDisabledOrRemovedTargetsHearNothing) {
    Node& a = Target("A", {100, 100});
    Node& b = Target("B", {300, 100});
    Node& cover = Box(*canvas_node_, "Cover", {280, 80}, {140, 140});
    cover.AddComponent<platform::Image>();
    a.GetComponent<platform::PointerEvents>()->SetEnabled(false);
    events_.PointerDown(1, {150, 150});
    events_.PointerMove(1, {350, 150});
    events_.PointerUp(1, {350, 150});
    EXPECT_TRUE(journal_.empty());

    // A hovered target destroyed under the finger hears no Exit once it is gone, and nothing breaks.
    cover.SetActive(false);
    events_.PointerDown(1, {350, 150});
    b.Destroy();
    Frame();
    events_.PointerMove(1, {150, 150});
    events_.PointerUp(1, {150, 150});
    EXPECT_EQ(journal_, (Journal{"B:Enter", "B:Down"}));
}

TEST_F(PointerEventsTest, ATargetAppearingUnderAHeldFingerIsEntered) {
    Node& a = Target("A", {100, 100});
    a.SetActive(false);
    input_.TouchDown(0, {150, 150});
    InputFrame();
    InputFrame();
    EXPECT_TRUE(journal_.empty());
    a.SetActive(true);
    InputFrame();  // the finger did not move
    EXPECT_EQ(journal_, (Journal{"A:Enter"}));
    a.SetActive(false);
    InputFrame();
    EXPECT_EQ(journal_, (Journal{"A:Enter", "A:Exit"}));
}

}  // namespace
}  // namespace scene_test
