// Line breaking and fitting of interface text, measured with a monospaced stand-in font: breaks at spaces and
// line breaks, words wider than the room, and the size a shrinking label settles on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "platform/widgets.h"

namespace {

using engine::TextFitting;
using engine::TextLayout;

// Every character is half the pixel size wide; a line is the pixel size high and lines are 1.25 apart.
class MonospacedMetrics final : public engine::TextMetrics {
  public:
    int LineWidth(std::string_view line, int pixel_size) override {
        return static_cast<int>(line.size()) * pixel_size / 2;
    }
    int LineHeight(int pixel_size) override { return pixel_size; }
    int LineSkip(int pixel_size) override { return pixel_size * 5 / 4; }
};

TEST(TextLayout, BreaksAtSpacesAndLineBreaksWithinTheRoom) {
    struct Case {
        const char* text;
        int box_width;  // pixels; characters are 10 wide
        std::vector<std::string> lines;
    } const cases[] = {
        {"storage holds four hours", 1000, {"storage holds four hours"}},
        {"storage holds four hours", 130, {"storage holds", "four hours"}},
        {"storage holds four hours", 70, {"storage", "holds", "four", "hours"}},
        {"first line\nsecond line", 1000, {"first line", "second line"}},
        {"one\n\nthree", 1000, {"one", "", "three"}},
        // A word wider than the room breaks between characters; what is left of it starts the next line.
        {"population 1211/2560/5120", 100, {"population", "1211/2560/", "5120"}},
        // UTF-8 characters stay whole.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 40, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
    };
    MonospacedMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout layout = engine::LayOutText(metrics, c.text, {20, 20, true, {c.box_width, 1000}});
        EXPECT_EQ(layout.lines, c.lines);
        ASSERT_EQ(layout.widths.size(), layout.lines.size());
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            EXPECT_EQ(layout.widths[i], metrics.LineWidth(layout.lines[i], 20));
        }
        EXPECT_EQ(layout.height, static_cast<int>(c.lines.size() - 1) * 25 + 20);
    }
}

TEST(TextLayout, ALabelThatMayShrinkTakesTheLargestSizeThatFitsDownToItsFloor) {
    struct Case {
        const char* name;
        TextFitting fitting;
        int pixel_size;  // chosen
        size_t lines;
        bool fits;
    } const cases[] = {
        // "894.7M" is 6 characters: 120 px at 40.
        {"fits as it is", {40, 20, false, {200, 60}}, 40, 1, true},
        {"too wide: shrinks to the width", {40, 20, false, {90, 60}}, 30, 1, true},
        {"too high: shrinks to the height", {40, 20, false, {200, 25}}, 26, 1, true},
        {"no shrinking", {40, 40, false, {90, 60}}, 40, 1, false},
        {"the floor: smallest allowed, still too wide", {40, 36, false, {90, 60}}, 36, 1, false},
        // Wrapped text shrinks until its lines fit the height as well.
        {"wrapped", {40, 10, true, {200, 60}}, 40, 1, true},
    };
    MonospacedMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = engine::LayOutText(metrics, "894.7M", c.fitting);
        EXPECT_EQ(layout.pixel_size, c.pixel_size);
        EXPECT_EQ(layout.lines.size(), c.lines);
        EXPECT_EQ(layout.fits, c.fits);
    }
    // A paragraph too tall for its room at full size: wrapped into more lines at a smaller size.
    const TextLayout paragraph =
        engine::LayOutText(metrics, "every planet's storage holds four hours", {20, 8, true, {200, 60}});
    EXPECT_TRUE(paragraph.fits);
    EXPECT_LT(paragraph.pixel_size, 20);
    EXPECT_LE(paragraph.height, 60);
    const TextLayout larger =
        engine::LayOutText(metrics, "every planet's storage holds four hours",
                           {paragraph.pixel_size + 1, paragraph.pixel_size + 1, true, {200, 60}});
    EXPECT_FALSE(larger.fits) << "a size larger than the one chosen fits too";
}

TEST(TextLayout, AWidgetsSizesAreScaledToPixelsAndOnlyAShrinkingLabelHasAFloorBelowItsSize) {
    platform::Text text;
    text.font_size = 40;
    text.min_font_size = 16;
    text.wrap = false;
    TextFitting fitting = engine::FittingOf(text, {300.0F, 50.0F}, 0.5F);
    EXPECT_EQ(fitting.pixel_size, 20);
    EXPECT_EQ(fitting.min_pixel_size, 20);
    EXPECT_FALSE(fitting.wrap);
    EXPECT_EQ(fitting.box, glm::ivec2(300, 50));
    text.shrink_to_fit = true;
    fitting = engine::FittingOf(text, {300.0F, 50.0F}, 0.5F);
    EXPECT_EQ(fitting.min_pixel_size, 8);
    text.min_font_size = 60;  // a floor above the size is the size
    EXPECT_EQ(engine::FittingOf(text, {300.0F, 50.0F}, 0.5F).min_pixel_size, 20);
}

}  // namespace
