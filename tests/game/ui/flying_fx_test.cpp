// Flying numbers and icons from their pools on the running game, and the drifting motion of bubbles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/ui/effects_panel.h"
#include "game/ui/flying_fx.h"
#include "game/ui/screen_place.h"
#include "game/ui/smooth_random_move.h"
#include "game/ui/stats_panel.h"
#include "game/ui/ui_kit.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// Numbers and icons are taken from two fixed pools of 20, and the tests here pop or launch them on
// a fully booted game, step frames and read back text, colour, position and visibility. The static
// cursors Base::cur_text_id and Base::cur_image_id name the element the next pop will use and move
// on with it, so a test must pick its element before it pops. Elements are hidden at the end of a
// flight and used again, which the recursive node count confirms by staying the same. The last
// test leaves the pools aside and drives the drifting motion and its damping function directly.
size_t CountNodes(const platform::Node& node) {
    size_t count = 1;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        count += CountNodes(node.Child(i));
    }
    return count;
}

// The node must carry a RectTransform, as the component is dereferenced unchecked.
platform::Rect RectOf(const platform::Node& node) {
    return node.GetComponent<platform::RectTransform>()->ScreenRect();
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01F);
    EXPECT_NEAR(actual.y, expected.y, 0.01F);
}

class FlyingFx : public testing::Test {
  protected:
    // The server's reply is set before booting so that the time request made during the start is
    // answered. A fatal failure in here skips the test body, which is why the tests can index both
    // pools without checking their sizes.
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
        ASSERT_EQ(base->Effects().flying_score_texts.size(), 20U);
        ASSERT_EQ(base->Effects().flying_score_images.size(), 20U);
        // The cursors are static and the start pops numbers of its own, so they are set back to
        // let the tests rely on element 0 coming first.
        Base::cur_text_id = 0;
        Base::cur_image_id = 0;
    }

    GameHarness game;
    Base* base = nullptr;
};

TEST_F(FlyingFx, AScorePopsWithItsSignNegativeInRedAndNothingForZero) {
    struct Case {
        int64_t score;
        const char* text;
        bool red;
    };
    const Case cases[] = {{-50, "-50", true}, {50, "+50", false}, {12345, "+12.35k", false}};
    game.RunFrames(60);  // the numbers of the start have faded
    for (const Case& c : cases) {
        // The reference is taken before the pop, because afterwards the cursor names the following
        // element.
        FlyingNumber& number = *base->Effects().flying_score_texts[Base::cur_text_id];
        base->PopScoreText(c.score, {300.0F, 600.0F}, 1.0F, false);
        // Large scores are shortened to two decimals: 12345 is 12.345 thousand and shows as
        // +12.35k.
        EXPECT_EQ(number.ui_text->text, c.text);
        EXPECT_EQ(number.ui_text->color, c.red ? ui::kRed : number.color) << c.text;
        // The element's own colour must not be red, or the check above could not tell a loss from
        // a gain. It also shows that a red pop does not overwrite the stored colour.
        EXPECT_NE(number.color, ui::kRed);
    }
    // A trader ship's last taps earn nothing: no "0" flies and no icon.
    const size_t text_id = Base::cur_text_id;
    // Both cursors are noted so that the zero pop can be shown to use up neither a number nor an
    // icon, even though its last argument asks for one.
    const size_t image_id = Base::cur_image_id;
    base->PopScoreText(0, {300.0F, 600.0F}, 2.0F, true);
    EXPECT_EQ(Base::cur_text_id, text_id);
    EXPECT_EQ(Base::cur_image_id, image_id);
    EXPECT_FALSE(base->Effects().flying_score_texts[text_id]->GetNode().ActiveSelf());
    EXPECT_FALSE(base->Effects().flying_score_images[image_id]->GetNode().ActiveSelf());
}

TEST_F(FlyingFx, ABurstLargerThanThePoolReusesTheOldestElements) {
    platform::Node* effects = base->Canvas()->Find("Effects");
    ASSERT_NE(effects, nullptr);
    // Counted before the first pop, so that any node created by the burst shows up as a difference
    // at the end.
    const size_t nodes = CountNodes(*effects);
    // Scores start at 1 because a zero would pop nothing and leave the pool partly unused. No
    // frame runs between the pops, so all twenty are in flight at once and the cursor wraps from
    // 19 to 0.
    for (int i = 0; i < 20; ++i) {
        base->PopScoreText(i + 1, {100.0F + 10.0F * static_cast<float>(i), 900.0F}, 1.0F, true);
    }
    for (const FlyingNumber* number : base->Effects().flying_score_texts) {
        EXPECT_TRUE(number->GetNode().ActiveSelf());
    }
    // The 21st pop takes the first number (still in flight) and its icon, which jump to the new point.
    base->PopScoreText(777, {500.0F, 1200.0F}, 2.0F, true);
    const FlyingNumber& reused = *base->Effects().flying_score_texts[0];
    EXPECT_EQ(reused.ui_text->text, "+777");
    ExpectNear(ui::ScreenPosition(reused.GetNode()), {500.0F, 1200.0F});
    // The second number still has the size of scale 1 and serves as the measure for the reused one
    // at scale 2.
    EXPECT_FLOAT_EQ(reused.rect->size_delta.x,
                    2.0F * base->Effects().flying_score_texts[1]->rect->size_delta.x);
    // 21 pops in a pool of 20 leave the cursor at 1.
    EXPECT_EQ(Base::cur_text_id, 1U);
    EXPECT_EQ(Base::cur_image_id, 1U);
    EXPECT_TRUE(base->Effects().flying_score_images[0]->launched);
    ExpectNear(base->Effects().flying_score_images[0]->target_pos, base->GetCurFlyingFxTarget());
    EXPECT_EQ(CountNodes(*effects), nodes) << "no object is made per pop";
}

TEST_F(FlyingFx, ANumberRisesAShortWayFadesOutAndHides) {
    // The layout is 1080x1920 here: one canvas unit is one pixel. Big numbers rise no further than small.
    const struct {
        float scale;
        float rise_px;
    } cases[] = {{0.5F, 30.0F}, {1.0F, 60.0F}, {2.0F, 60.0F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        FlyingNumber& number = *base->Effects().flying_score_texts[Base::cur_text_id];
        base->PopText("hello", {400.0F, 1000.0F}, c.scale, ui::kGreen);
        game.RunFrames(1);
        EXPECT_EQ(number.ui_text->color.a, 1.0F) << "fully shown at first";
        // The lowest opacity is collected while frames run, since the fade has to be seen before
        // the number hides.
        float lowest_alpha = 1.0F;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                lowest_alpha = std::min(lowest_alpha, number.ui_text->color.a);
                return !number.GetNode().ActiveSelf();
            },
            200));
        // A hidden number stays where its flight ended, so its position can still be read: at
        // scale 0.5 it stops at 1000 - 30 = 970.
        EXPECT_NEAR(ui::ScreenPosition(number.GetNode()).y, 1000.0F - c.rise_px, 0.5F) << "y grows downwards";
        EXPECT_NEAR(ui::ScreenPosition(number.GetNode()).x, 400.0F, 0.01F);
        EXPECT_LT(lowest_alpha, 0.1F) << "faded out";
        EXPECT_EQ(number.ui_text->text, "hello");
    }
}

// The stats panel pops a planet's balance change at its counter; the number must not pass over the gold
// label right above the counters, or gold would seem to change.
TEST_F(FlyingFx, ABalanceChangeRisesInsideItsCounterClearOfTheGoldLabel) {
    Planet& planet = *Base::mainPlanets[0];
    game.RunFrames(2);
    // The number is popped by the panel during the next frame and not by the balance call, so its
    // index has to be noted beforehand.
    const size_t next = Base::cur_text_id;
    planet.AddPermanentScore(1125, false);
    game.RunFrames(1);
    FlyingNumber& number = *base->Effects().flying_score_texts[next];
    // Without this the loop below could run zero times and the test would pass without checking a
    // position.
    ASSERT_TRUE(number.GetNode().ActiveSelf());
    EXPECT_EQ(number.ui_text->text, "+1125");
    const platform::Rect gold = RectOf(base->Stats().GoldText->GetNode());
    const platform::Rect cell = RectOf(*base->Stats().planetScoreTexts[0]->GetNode().Parent());
    while (number.GetNode().ActiveSelf()) {
        const platform::Rect at = RectOf(number.GetNode());
        // With y growing downwards, the top edge of the number must stay below the bottom edge of
        // the gold label.
        ASSERT_GT(at.min.y, gold.max.y) << "over the gold label";
        // Only the centre has to stay inside the counter, so a number wider than its cell is
        // accepted.
        ASSERT_TRUE(cell.Contains(at.Center())) << "left its counter";
        game.RunFrames(1);
    }
}

TEST_F(FlyingFx, AnIconAtItsTargetVanishesNextFrameWithTheCoinSoundOnlyWhenAsked) {
    if (Planet* first = Base::mainPlanets[0]) {
        first->SetStorageResources(0);  // no bubble sounds meanwhile
    }
    for (const bool sound : {true, false}) {
        FlyingImage& icon = *base->Effects().flying_score_images[0];
        // The icon is launched directly, without the cursor, so element 0 serves both rounds. It
        // starts half a pixel from its target, which one frame at this speed covers.
        icon.Launch("icon/gold", {300.0F, 300.0F}, {300.5F, 300.0F}, 1000.0F, 0.0F, sound);
        const int before = game.audio.OneShotCount();
        game.RunFrames(1);
        EXPECT_FALSE(icon.GetNode().ActiveSelf()) << sound;
        EXPECT_EQ(game.audio.OneShotCount() - before, sound ? 1 : 0);
        if (sound) {
            // Checked only in the round with sound, because in the silent round the last sound
            // would still be the one from before.
            EXPECT_EQ(game.audio.LastOneShot(), "coin1");
        }
    }
    // A far icon flies toward its target at its speed and arrives.
    FlyingImage& icon = *base->Effects().flying_score_images[1];
    // The way is 600 long at a speed of 600, so a single frame leaves the icon in flight but
    // already moved.
    icon.Launch("icon/gold", {100.0F, 100.0F}, {700.0F, 100.0F}, 600.0F, 0.0F, false);
    game.RunFrames(1);
    EXPECT_TRUE(icon.GetNode().ActiveSelf());
    EXPECT_GT(ui::ScreenPosition(icon.GetNode()).x, 100.0F);
    EXPECT_TRUE(game.RunUntil([&] { return !icon.GetNode().ActiveSelf(); }, 200));
}

TEST_F(FlyingFx, IconsFlyToTheCounterOfTheCurrentPlanetsMainPlanet) {
    ASSERT_NE(base->Stats().planetScoreImages[0], nullptr);
    ASSERT_NE(base->Stats().planetScoreImages[2], nullptr);
    Planet* third = Base::mainPlanets[2];
    ASSERT_NE(third, nullptr);
    // The target is looked up from the current planet at each call, so changing the planet moves
    // the target to another counter.
    Base::SetCurrentPlanetBase(third->planetBase);
    ExpectNear(base->GetCurFlyingFxTarget(),
               ui::ScreenPosition(base->Stats().planetScoreImages[2]->GetNode()));
    base->LaunchFlyingFx({500.0F, 900.0F}, base->GetCurFlyingFxTarget());
    EXPECT_EQ(base->Effects().flying_score_images[0]->image->sprite, third->currency_sprite);
    // With no current planet the target falls back to the first counter.
    Base::SetCurrentPlanetBase(nullptr);
    ExpectNear(base->GetCurFlyingFxTarget(),
               ui::ScreenPosition(base->Stats().planetScoreImages[0]->GetNode()));
}

TEST_F(FlyingFx, DriftingStaysAroundTheFirstOriginAndSettlesWithoutOvershoot) {
    platform::Node& node = base->Canvas()->AddChild("Drifter");
    auto& rect = node.AddComponent<platform::RectTransform>();
    // The position has to be set before the first start, since that is when it is taken as the
    // origin.
    rect.anchored_position = {500.0F, 500.0F};
    auto& move = node.AddComponent<SmoothRandomMove>();
    move.StartMoving(2.0F, 100.0F, 3.0F);
    // The node is moved between the two starts so that an origin taken anew would show as (900,
    // 100).
    rect.anchored_position = {900.0F, 100.0F};
    move.StartMoving();  // keeps the values and the first origin
    EXPECT_EQ(move.Origin(), glm::vec2(500.0F, 500.0F));
    EXPECT_FLOAT_EQ(move.dist, 100.0F);
    for (int frame = 0; frame < 300; ++frame) {
        game.RunFrames(1);
        const glm::vec2 offset = move.TargetPoint() - move.Origin();
        // The limit holds for each axis separately, so targets fill a square and a corner may lie
        // further than 100 from the origin.
        ASSERT_LE(std::abs(offset.x), 100.0F);
        ASSERT_LE(std::abs(offset.y), 100.0F);
    }
    // After a few seconds the node is near the origin's square.
    EXPECT_LE(std::abs(rect.anchored_position.x - 500.0F), 160.0F);
    // The node began 400 away on each axis, so being within 160 shows that it was drawn back. The
    // 60 beyond the square leave room for lag behind the target.
    EXPECT_LE(std::abs(rect.anchored_position.y - 500.0F), 160.0F);

    // The velocity is both read and updated by SmoothDamp, so the caller must keep one variable
    // across all steps of a motion.
    glm::vec2 velocity{0.0F};
    glm::vec2 at{0.0F};
    for (int step = 0; step < 600; ++step) {
        at = SmoothDamp(at, {100.0F, 0.0F}, velocity, 0.5F, 1.0F / 60.0F);
        // Checked at every step, because an overshoot would have settled again by the end. 600
        // steps of 1/60 s make 10 s, twenty times the smoothing time of 0.5.
        ASSERT_LE(at.x, 100.0F);
    }
    EXPECT_NEAR(at.x, 100.0F, 0.01F);
}

}  // namespace
}  // namespace starhold
