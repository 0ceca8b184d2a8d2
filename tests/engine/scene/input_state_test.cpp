// Input state: touch phases across frames, taps within one frame, the back key and the mouse as a finger.
#include <gtest/gtest.h>

#include "engine/scene/input_state.h"
#include "engine/scene/interface_events.h"
#include "platform/input.h"
#include "widget_fixture.h"

namespace scene_test {
namespace {

using platform::TouchPhase;

// The phases of one finger over consecutive frames; "-" when the finger is not reported.
std::vector<std::string> PhasesOver(engine::InputState& input, int frames,
                                    const std::function<void(int frame)>& feed) {
    // Indexed by the numeric value of TouchPhase, so the names must stay in the order of that
    // enum's values.
    static const char* const kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> phases;
    for (int frame = 0; frame < frames; ++frame) {
        // Events go in before Advance, so what a frame feeds shows up in that same frame's phase.
        // Only the touch at index 0 is read, which is enough for cases that use a single finger.
        feed(frame);
        input.Advance();
        phases.push_back(input.TouchCount() == 0 ? "-" : kNames[static_cast<int>(input.GetTouch(0).phase)]);
    }
    return phases;
}

TEST(InputState, EachFingerChangesPhaseOncePerFrame) {
    struct Case {
        const char* name;
        std::function<void(engine::InputState&, int frame)> feed;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"press, hold, move, lift",
         [](engine::InputState& in, int f) {
             // Frame 1 feeds nothing, so the held finger reads Stationary there; the last "-"
             // shows that a lifted finger is gone one frame after Ended.
             if (f == 0)
                 in.TouchDown(3, {10, 10});
             if (f == 2)
                 in.TouchMove(3, {20, 10});
             if (f == 3)
                 in.TouchUp(3, {20, 10});
         },
         {"Began", "Stationary", "Moved", "Ended", "-"}},
        {"a tap within one frame is seen in two",
         [](engine::InputState& in, int f) {
             // Both events arrive before the first Advance. The lift has to wait for the second
             // one, or code that looks once per frame would miss the press.
             if (f == 0) {
                 in.TouchDown(3, {10, 10});
                 in.TouchUp(3, {10, 10});
             }
         },
         {"Began", "Ended", "-"}},
        {"lift and press again in one frame",
         [](engine::InputState& in, int f) {
             if (f == 0)
                 in.TouchDown(3, {10, 10});
             // The finger is already down, so the lift is reported in frame 1 and the new press
             // under the same id is held back: Began in frame 2, Stationary in frame 3.
             if (f == 1) {
                 in.TouchUp(3, {10, 10});
                 in.TouchDown(3, {50, 50});
             }
         },
         {"Began", "Ended", "Began", "Stationary"}},
        {"cancel",
         [](engine::InputState& in, int f) {
             if (f == 0)
                 in.TouchDown(3, {10, 10});
             if (f == 1)
                 in.TouchCancel(3);
         },
         {"Began", "Canceled", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::InputState input;
        // The length of the expected list sets how many frames run, so adding a phase to a case
        // also adds a frame.
        EXPECT_EQ(PhasesOver(input, static_cast<int>(c.expected.size()), [&](int f) { c.feed(input, f); }),
                  c.expected);
    }
}

TEST(InputState, TouchesCarryPositionsAndTheBackKeyLastsOneFrame) {
    engine::InputState input;
    input.TouchDown(1, {10, 10});
    input.TouchDown(2, {100, 100});
    input.PressBack();
    input.Advance();
    ASSERT_EQ(input.TouchCount(), 2);
    // GetTouch takes an index, not a finger id: index 1 holds finger 2, the second to go down.
    EXPECT_EQ(input.GetTouch(1).finger_id, 2);
    EXPECT_TRUE(input.BackPressed());
    EXPECT_EQ(input.GetTouch(5).finger_id, 0) << "out of range gives a default touch";

    // Two moves in one frame merge: the position is the last one and the delta spans the whole
    // frame, (20, 40) - (10, 10) = (10, 30).
    input.TouchMove(1, {15, 30});
    input.TouchMove(1, {20, 40});
    input.Advance();
    EXPECT_FALSE(input.BackPressed());
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(20, 40));
    EXPECT_EQ(input.GetTouch(0).delta_position, glm::vec2(10, 30));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);

    // The mouse is finger 0 while its button is held.
    engine::InputState mouse;
    // Moving with no button held makes no touch.
    mouse.MouseMove({5, 5});
    mouse.Advance();
    EXPECT_EQ(mouse.TouchCount(), 0);
    mouse.MouseDown({5, 5});
    mouse.Advance();
    // Began was already reported by the Advance before, so the lift can show at once, at the
    // position of the release.
    mouse.MouseMove({9, 5});
    mouse.MouseUp({9, 5});
    mouse.Advance();
    ASSERT_EQ(mouse.TouchCount(), 1);
    EXPECT_EQ(mouse.GetTouch(0).finger_id, engine::InputState::kMouseFinger);
    EXPECT_EQ(mouse.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(mouse.GetTouch(0).position, glm::vec2(9, 5));
}

TEST_F(WidgetTest, ATapFedAsTouchesClicksTheButtonUnderIt) {
    int clicks = 0;
    MakeButton(*canvas_node_, "Ok", {100, 100}, {200, 100}, &clicks);
    engine::InputState input;
    engine::InterfaceEvents events(scenes_);
    input.TouchDown(0, {150, 150});
    input.TouchUp(0, {150, 150});
    // Advance comes first so that Process sees this frame's phases. The tap takes two frames,
    // Began then Ended; the third has no touch and must not click again.
    for (int frame = 0; frame < 3; ++frame) {
        input.Advance();
        events.Process(input);
    }
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace scene_test
