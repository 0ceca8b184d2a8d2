// The space log on a bare headless engine: duplicates, the five-entry limit, taps, lifetimes, hiding; and the
// narrator caption's fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/god_message.h"
#include "game/ui/planet_view_layout.h"
#include "game/ui/space_log.h"
#include "platform/widgets.h"

namespace starhold {
namespace {

// Drives the real space log and narrator caption in a scene holding little else, with the clock
// set by hand so that deadlines are exact numbers. SetUp builds the scene, finds the log and
// starts the clock at 100 s; the tests then post messages, step frames and read the resulting
// nodes. A removed entry stays among the grid's children until a later step, so tests step before
// they address entries by position.
class SpaceLogTest : public testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().RegisterScene(0, [](platform::Node& root) {
            platform::Node& canvas = root.AddChild("Canvas");
            canvas.AddComponent<platform::Canvas>();
            canvas.AddComponent<platform::RectTransform>().Stretch();
            platform::Node& safe = canvas.AddChild("SafeAreaPanel");
            safe.AddComponent<platform::RectTransform>().Stretch();
            safe.AddComponent<platform::SafeArea>();
            BuildSpaceLog(safe);
        });
        engine.Scenes().LoadScene(0);
        engine.Step();
        platform::Node* holder = engine.Scenes().FindByName("SpaceLog");
        // A fatal failure in SetUp stops the test body from running, so the tests can use `log`
        // without checking it.
        ASSERT_NE(holder, nullptr);
        log = holder->GetComponent<SpaceLog>();
        ASSERT_NE(log, nullptr);
        ASSERT_TRUE(log->Init());
        // Set after Init, so an entry posted straight away has its deadline at 107.
        engine.Clock().SetGameTime(100.0);
    }

    // Texts of the living entries, top to bottom.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < log->gridTransform->ChildCount(); ++i) {
            const platform::Node& child = log->gridTransform->Child(i);
            // The template shares the grid with the entries, and destroyed entries linger there
            // for the rest of the frame; neither counts as shown.
            if (&child != log->messageSource && !child.IsDestroyed()) {
                texts.push_back(child.GetComponent<SpaceLogMessage>()->text);
            }
        }
        return texts;
    }
    // Child 0 is the template, hence the + 1. Unlike Texts, this doesn't skip destroyed entries,
    // so call it after a step once something was removed.
    platform::Node& Entry(size_t index) const { return log->gridTransform->Child(index + 1); }
    void RunUntilTime(double seconds) {
        // Only whole frames are stepped, so the clock may end slightly past `seconds`; a time
        // already reached steps nothing.
        while (engine.Clock().Time() < seconds) {
            engine.Step();
        }
    }

    engine::Engine engine;
    // Belongs to the scene's node, not to the fixture.
    SpaceLog* log = nullptr;
};

TEST_F(SpaceLogTest, InitRegistersTheLogAndHidesItEmpty) {
    EXPECT_EQ(SpaceLog::Instance, log);
    EXPECT_FALSE(log->root->ActiveSelf());
    EXPECT_FALSE(log->messageSource->ActiveSelf());
    log->AddMessage("one");
    EXPECT_TRUE(log->root->ActiveSelf());
    // The template is inactive, so an entry made from it has to be switched on separately.
    EXPECT_TRUE(Entry(0).ActiveSelf());
}

TEST_F(SpaceLogTest, TheSameTextTwiceLeavesOneFreshlyTimedEntry) {
    log->AddMessage("attack");
    engine.Clock().SetGameTime(103.0);
    log->AddMessage("attack", {}, "icon/battle");
    engine.Step();
    EXPECT_EQ(Texts(), std::vector<std::string>{"attack"});
    const platform::Node& entry = Entry(0);
    // 103 + 7 seconds of life; had the first entry survived, this would be 107. The icon, given
    // only in the second call, shows the same.
    EXPECT_FLOAT_EQ(entry.GetComponent<SpaceLogMessage>()->killTime, 110.0F);
    EXPECT_EQ(entry.Find("Picture")->GetComponent<platform::Image>()->sprite, "icon/battle");
    EXPECT_EQ(entry.Find("Text")->GetComponent<platform::Text>()->text, "attack");
}

TEST_F(SpaceLogTest, AtFiveEntriesANewOneIsDroppedEvenWhenItReplacesAShownOne) {
    for (const char* text : {"a", "b", "c", "d", "e"}) {
        log->AddMessage(text);
    }
    log->AddMessage("f");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    log->AddMessage("c");  // the old "c" goes, but still counts in this frame
    engine.Step();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "d", "e"}));
    // The repeated "c" removed its old entry without adding a new one, leaving four, so "f" now
    // fits as the fifth.
    log->AddMessage("f");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "d", "e", "f"}));
}

TEST_F(SpaceLogTest, TappingAnEntryRemovesItAndRunsItsActionOnce) {
    int runs = 0;
    log->AddMessage("report", [&runs] { ++runs; });
    log->AddMessage("plain");
    engine.Step();  // laid out
    glm::vec2 at{0.0F};
    ASSERT_TRUE(platform::ScreenCenter(Entry(0), at));
    EXPECT_NE(engine.Interface().ClickAt(at), nullptr);
    EXPECT_EQ(runs, 1);
    // Lets the tapped entry leave the grid, so that Entry(0) below means "plain" and no longer
    // "report".
    engine.Step();
    EXPECT_EQ(Texts(), std::vector<std::string>{"plain"});
    ASSERT_TRUE(platform::ScreenCenter(Entry(0), at));
    EXPECT_NE(engine.Interface().ClickAt(at), nullptr);  // an entry without an action only goes away
    EXPECT_EQ(runs, 1);
}

TEST_F(SpaceLogTest, AnEntryPostedAt100IsGoneAt107AndTheLogHidesWithinAFrame) {
    log->AddMessage("short-lived");
    RunUntilTime(106.95);
    EXPECT_EQ(Texts().size(), 1U);
    RunUntilTime(107.0);
    // Texts skips the entry as soon as it is destroyed, while the log itself may need one more
    // frame to notice that it is empty.
    EXPECT_TRUE(Texts().empty());
    engine.Step();
    EXPECT_FALSE(log->root->ActiveSelf());
}

TEST_F(SpaceLogTest, EntriesPopInFromOneAndAHalfToOneInATenthOfASecond) {
    log->AddMessage("pop");
    const platform::Transform& transform = Entry(0).GetTransform();
    EXPECT_FLOAT_EQ(transform.local_scale.x, SpaceLogMessage::kPopInScale);
    RunUntilTime(100.05);
    // Halfway through the tenth of a second, so the scale must still be above its final 1.
    EXPECT_GT(transform.local_scale.x, 1.0F);
    RunUntilTime(100.12);
    EXPECT_FLOAT_EQ(transform.local_scale.y, 1.0F);
    EXPECT_FALSE(Entry(0).GetComponent<SpaceLogMessage>()->animate);
}

TEST_F(SpaceLogTest, ClearingRemovesEveryEntryButTheTemplate) {
    log->AddMessage("x");
    log->AddMessage("y");
    log->ClearLog();
    EXPECT_FALSE(log->root->ActiveSelf());
    engine.Step();
    EXPECT_EQ(log->gridTransform->ChildCount(), 1U);
    // Entry counts on the template staying first.
    EXPECT_EQ(&log->gridTransform->Child(0), log->messageSource);
}

TEST_F(SpaceLogTest, EntriesStackDownwardsWithoutOverlapping) {
    log->AddMessage("top");
    log->AddMessage("bottom");
    engine.Step();
    const platform::Rect first = Entry(0).GetComponent<platform::RectTransform>()->ScreenRect();
    const platform::Rect second = Entry(1).GetComponent<platform::RectTransform>()->ScreenRect();
    // Screen y grows downwards, so the second entry's top edge must lie below the first one's
    // bottom edge.
    EXPECT_GT(second.min.y, first.max.y);
}

TEST_F(SpaceLogTest, TheNarratorCaptionFadesInStaysFadesOutAndGoes) {
    ASSERT_NE(GodMessage::Instance, nullptr);
    GodMessage::Instance->ShowText("The stars are watching", 0.5F, 1.0F);
    platform::Text* text = GodMessage::Instance->godText;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "The stars are watching");
    const platform::Node* caption = text->GetNode().Parent();
    // Measured before any frame runs, while the caption is still at its starting place in the
    // middle of the screen.
    const float start_y = caption->GetComponent<platform::RectTransform>()->ScreenRect().Center().y;
    EXPECT_NEAR(start_y, platform::Screen().size_px.y / 2.0F, 1.0F);
    RunUntilTime(100.25);
    // Half of the 0.5 s fade has passed, so alpha should be near 0.5. The fade ends at 100.5, the
    // text stays until 101.5 and is gone by 102, which gives the times checked below.
    EXPECT_GT(text->color.a, 0.3F);
    EXPECT_LT(text->color.a, 0.7F);
    RunUntilTime(101.0);
    EXPECT_FLOAT_EQ(text->color.a, 1.0F);
    const float later_y = caption->GetComponent<platform::RectTransform>()->ScreenRect().Center().y;
    EXPECT_GT(later_y, start_y) << "eases toward the lower tenth of the screen";
    RunUntilTime(101.75);
    EXPECT_LT(text->color.a, 0.7F);
    RunUntilTime(102.1);
    engine.Step();
    // Read again through Instance, because the node that `text` points into has been removed by
    // now.
    EXPECT_EQ(GodMessage::Instance->godText, nullptr);
    EXPECT_EQ(engine.Scenes().FindByName("GodMessage")->ChildCount(), 1U) << "only the template is left";
}

}  // namespace
}  // namespace starhold
