// Hit tests and taps: the topmost graphic wins, covered controls are not reached, labels pass to buttons.
#include "engine/scene/interface_events.h"
#include "widget_fixture.h"

namespace scene_test {
namespace {

using platform::Node;

class HitTest : public WidgetTest {
  protected:
    HitTest() {
        SetScreen({540.0F, 960.0F});  // half scale: screen point = canvas point / 2
        below_ = &MakeButton(*canvas_node_, "Below", {0, 0}, {400, 400}, &below_clicks_);
        above_ = &MakeButton(*canvas_node_, "Above", {200, 200}, {400, 400}, &above_clicks_);
    }
    // A screen point from canvas units.
    static glm::vec2 At(float x, float y) { return {x * 0.5F, y * 0.5F}; }

    engine::InterfaceEvents events_{scenes_};
    platform::Button* below_ = nullptr;
    platform::Button* above_ = nullptr;
    int below_clicks_ = 0;
    int above_clicks_ = 0;
};

TEST_F(HitTest, LaterSiblingsAndChildrenAreOnTop) {
    EXPECT_EQ(platform::TopmostAt(scenes_, At(300, 300)), &above_->GetNode());
    EXPECT_EQ(platform::TopmostAt(scenes_, At(100, 100)), &below_->GetNode());
    EXPECT_EQ(platform::TopmostAt(scenes_, At(700, 700)), nullptr);
    EXPECT_FALSE(platform::PointerOverInterface(scenes_, At(700, 700)));

    // A child of Below is still under Above, a later sibling of Below; moved into Above it is on top.
    int inner_clicks = 0;
    platform::Button& inner = MakeButton(below_->GetNode(), "Inner", {250, 250}, {50, 50}, &inner_clicks);
    EXPECT_EQ(platform::TopmostAt(scenes_, At(260, 260)), &above_->GetNode());
    inner.GetNode().SetParent(&above_->GetNode());  // now at 450..500, inside Above's rect
    EXPECT_EQ(platform::TopmostAt(scenes_, At(460, 460)), &inner.GetNode());

    // Hidden or non-raycast graphics do not count.
    above_->GetNode().SetActive(false);
    EXPECT_EQ(platform::TopmostAt(scenes_, At(300, 300)), &below_->GetNode());
    above_->GetNode().SetActive(true);
    above_->GetNode().GetComponent<platform::Image>()->raycast_target = false;
    EXPECT_EQ(platform::TopmostAt(scenes_, At(300, 300)), &below_->GetNode());
    EXPECT_EQ(platform::TopmostAt(scenes_, At(460, 460)), &inner.GetNode());
}

TEST_F(HitTest, TapsReachOnlyTheControlOnTop) {
    EXPECT_EQ(events_.ClickAt(At(300, 300)), &above_->GetNode());
    EXPECT_EQ(above_clicks_, 1);
    EXPECT_EQ(below_clicks_, 0) << "the covered part of Below is not clicked";

    // A label over the button passes the tap on when it catches pointers; a plain panel on top blocks it.
    Node& label = Box(above_->GetNode(), "Label", {50, 50}, {300, 100});
    label.AddComponent<platform::Text>().raycast_target = true;
    EXPECT_EQ(events_.ClickAt(At(300, 300)), &above_->GetNode());
    EXPECT_EQ(above_clicks_, 2);

    Node& overlay = Box(*canvas_node_, "Overlay", {0, 0}, {1080, 1920});
    overlay.AddComponent<platform::Image>().color.a = 0.5F;
    EXPECT_TRUE(platform::PointerOverInterface(scenes_, At(300, 300)));
    EXPECT_EQ(platform::TopmostAt(scenes_, At(300, 300)), nullptr);
    EXPECT_EQ(events_.ClickAt(At(300, 300)), nullptr);
    EXPECT_EQ(above_clicks_, 2);

    // A canvas with a higher sort order is on top of later ones.
    overlay.SetActive(false);
    Node& front = Root().AddChild("Front");
    front.SetSiblingIndex(0);
    front.AddComponent<platform::Canvas>().sort_order = 5;
    int front_clicks = 0;
    MakeButton(front, "Front button", {0, 0}, {1080, 1920}, &front_clicks);
    EXPECT_EQ(events_.ClickAt(At(300, 300)), &front.Child(0));
    EXPECT_EQ(front_clicks, 1);
}

TEST_F(HitTest, APressReleasedElsewhereOrOnADisabledButtonClicksNothing) {
    events_.PointerDown(1, At(300, 300));
    EXPECT_EQ(events_.PointerUp(1, At(100, 100)), nullptr);
    EXPECT_EQ(above_clicks_ + below_clicks_, 0);

    above_->interactable = false;
    EXPECT_EQ(platform::TopmostAt(scenes_, At(300, 300)), nullptr)
        << "a switched-off control swallows the tap";
    EXPECT_EQ(events_.ClickAt(At(300, 300)), nullptr);
    EXPECT_EQ(below_clicks_, 0);

    // The control destroyed between press and release is not clicked either.
    above_->interactable = true;
    events_.PointerDown(2, At(300, 300));
    above_->GetNode().Destroy();
    scenes_.FlushDestroyed();
    EXPECT_EQ(events_.PointerUp(2, At(300, 300)), nullptr);
}

}  // namespace
}  // namespace scene_test
