// Interface drawing: images cover their rects, text lands inside its rect and is rasterised once (and kept),
// controls show when they cannot be used, lists clip their items.
#include "render_fixture.h"

namespace render_test {
namespace {

// Draws one or a few widgets on a canvas where a unit is a pixel, so the rect given to a widget
// tells which pixels it may touch. The tests probe single pixels, count lit ones inside and
// outside a rect, or compare mean colours, and the text tests also follow the count of rasterised
// texts. Where a check expects nothing outside, another asks for something inside, so an empty
// picture cannot pass.
const glm::vec4 kBackdrop{0.1F, 0.1F, 0.12F, 1.0F};

class InterfaceTest : public RenderTest {
  protected:
    // The second half needs the scene that the base makes, hence the return when the base has
    // skipped.
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        AddCamera(kBackdrop);
        canvas_ = &AddCanvas();
    }

    platform::Image& AddImage(platform::Node& parent, const std::string& name, glm::vec2 min, glm::vec2 size,
                              glm::vec4 color, std::string sprite = {}) {
        auto& image = AddBox(parent, name, min, size).AddComponent<platform::Image>();
        image.color = color;
        image.sprite = std::move(sprite);
        return image;
    }

    // Mean colour over a rect of the frame.
    static glm::vec4 Mean(const engine::FrameImage& image, glm::ivec2 min, glm::ivec2 size) {
        // `min` is included and min + size is not. The rect must lie inside the frame, as Pixel
        // does not check.
        glm::vec4 sum{0.0F};
        for (int y = min.y; y < min.y + size.y; ++y) {
            for (int x = min.x; x < min.x + size.x; ++x) {
                sum += Pixel(image, x, y);
            }
        }
        // Alpha is averaged too. Neither side of `size` may be 0, or this divides by zero.
        return sum / static_cast<float>(size.x * size.y);
    }

    platform::Node* canvas_ = nullptr;
};

// A rect from x 100 with width 300 owns the columns 100 to 399, so 399 must be red and 400 must
// not; the rows work alike, with 349 in and 350 out.
TEST_F(InterfaceTest, AnImageCoversExactlyItsScreenRect) {
    const glm::vec4 red{1.0F, 0.0F, 0.0F, 1.0F};
    AddImage(*canvas_, "Red", {100, 200}, {300, 150}, red);
    const engine::FrameImage image = Frame();
    const struct {
        int x, y;
        bool inside;
    } probes[] = {{100, 200, true}, {399, 200, true},  {100, 349, true},  {399, 349, true}, {250, 275, true},
                  {99, 275, false}, {400, 275, false}, {250, 199, false}, {250, 350, false}};
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(Near(Pixel(image, p.x, p.y), red), p.inside);
    }
}

// A quarter of 200 pixels ends at x 150; the probes at 148 and 151 leave a little room around that
// edge.
TEST_F(InterfaceTest, AFillAmountShowsThatShareOfTheImageFromTheLeft) {
    const glm::vec4 green{0.0F, 1.0F, 0.0F, 1.0F};
    AddImage(*canvas_, "Bar", {100, 100}, {200, 40}, green).fill_amount = 0.25F;
    const engine::FrameImage image = Frame();
    EXPECT_TRUE(Near(Pixel(image, 148, 120), green));
    EXPECT_FALSE(Near(Pixel(image, 151, 120), green));
}

// Follows the rasterised count through the test: N after the first frame, still N when nothing
// changes, N + 1 for the new string, and still N + 1 when the first string comes back after a long
// pause.
TEST_F(InterfaceTest, TextDrawsInsideItsRectAndIsRasterisedOnlyWhenItChanges) {
    platform::Node& label = AddBox(*canvas_, "Label", {40, 300}, {460, 80});
    auto& text = label.AddComponent<platform::Text>();
    text.text = "Gold 12,345";
    text.font_size = 48;
    engine::FrameImage image = Frame();
    int inside = 0;
    int outside = 0;
    // The scan runs 50 rows past the rect above and below and over the full width, to catch
    // letters that leave it.
    for (int y = 250; y < 430; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A wider tolerance than usual, so the faintest edge pixels of the letters do not
            // count as lit.
            const bool lit = !Near(Pixel(image, x, y), kBackdrop, 0.1F);
            const bool in_rect = x >= 40 && x < 500 && y >= 300 && y < 380;
            (in_rect ? inside : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 1500);
    EXPECT_EQ(outside, 0);
    const uint64_t drawn = renderer_->Stats().texts_rasterised;
    // Two frames with the same text: drawing it again must not mean rasterising it again.
    Frame(1.0 / 60.0, false);
    Frame(1.0 / 60.0, false);
    EXPECT_EQ(renderer_->Stats().texts_rasterised, drawn);
    text.text = "Gold 12,346";
    Frame(1.0 / 60.0, false);
    EXPECT_EQ(renderer_->Stats().texts_rasterised, drawn + 1);
    // Text drawn before is kept while there is room, however long it was not shown.
    label.SetActive(false);
    // Five seconds' worth of frames with the label hidden, so that a store which drops texts after
    // a short time without use would fail below.
    for (int frame = 0; frame < 300; ++frame) {
        Frame(1.0 / 60.0, false);
    }
    label.SetActive(true);
    // The first string again, already rasterised at the start of the test, so the count must not
    // rise.
    text.text = "Gold 12,345";
    Frame(1.0 / 60.0, false);
    EXPECT_EQ(renderer_->Stats().texts_rasterised, drawn + 1);
}

TEST_F(InterfaceTest, AWrappedOutlinedLabelHasItsOutlineAroundItsOwnLinesOnly) {
    // The outline's glyphs are wider than the fill's: laid out on their own they would break lines earlier
    // and show a second copy of the words. Several widths, so the breaks fall in different places.
    const glm::vec4 white{1.0F};
    const glm::vec4 red{1.0F, 0.0F, 0.0F, 1.0F};
    constexpr int kOutline = 3;  // pixels (one canvas unit per pixel)
    platform::Node& node = AddBox(*canvas_, "Label", {20, 100}, {300, 400});
    auto& text = node.AddComponent<platform::Text>();
    text.text =
        "This is your first building: Hut! Each building produces resources every second, even "
        "while the game is closed.";
    text.font_size = 19;
    text.color = white;
    text.outline_color = red;
    text.outline_width = kOutline;
    for (const float width : {300.0F, 340.0F, 380.0F, 420.0F, 460.0F}) {
        SCOPED_TRACE(width);
        // Only the width changes between rounds; text, font and colours stay, so a failure points
        // to where the lines break.
        node.GetComponent<platform::RectTransform>()->size_delta.x = width;
        const engine::FrameImage image = Frame(1.0 / 60.0, false);
        // Every outline pixel lies within the outline's width of a fill pixel.
        std::vector<bool> fill(static_cast<size_t>(kWidth * kHeight));
        // The fill map is completed in a pass of its own, because the search below also looks at
        // pixels to the right and further down.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const glm::vec4 p = Pixel(image, x, y);
                // White passes by its green and blue; the red outline and the dark backdrop do
                // not.
                fill[static_cast<size_t>(y * kWidth + x)] = p.g > 0.5F && p.b > 0.5F;
            }
        }
        int outline_pixels = 0;
        int stray = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The tolerance of 0.2 takes in outline pixels slightly mixed with their
                // surroundings; those mixed more strongly are passed over.
                if (!Near(Pixel(image, x, y), red, 0.2F)) {
                    continue;
                }
                ++outline_pixels;
                bool near_fill = false;
                // Searches up to 4 pixels each way, one more than the outline's width to allow for
                // soft edges, and stops at the first fill pixel found.
                for (int dy = -kOutline - 1; dy <= kOutline + 1 && !near_fill; ++dy) {
                    for (int dx = -kOutline - 1; dx <= kOutline + 1 && !near_fill; ++dx) {
                        const int fx = x + dx;
                        const int fy = y + dy;
                        // The bounds come first in the condition, so the map is not indexed
                        // outside the frame for outlines near its border.
                        near_fill = fx >= 0 && fy >= 0 && fx < kWidth && fy < kHeight &&
                                    fill[static_cast<size_t>(fy * kWidth + fx)];
                    }
                }
                stray += near_fill ? 0 : 1;
            }
        }
        // Without this a label drawn with no outline would have no stray pixels and pass.
        EXPECT_GT(outline_pixels, 1000);
        EXPECT_EQ(stray, 0) << "outline pixels away from the words";
    }
}

// The box is 120 wide and the text about 190 at size 48, so it fits at roughly size 30. A floor of
// 12 allows that; at a floor of 44 the text is still about 174 wide and runs out.
TEST_F(InterfaceTest, ASingleLineLabelShrinksIntoItsRectDownToItsFloor) {
    struct Case {
        const char* name;
        bool shrink;
        int min_font_size;
        bool inside;  // every lit pixel inside the rect
    } const cases[] = {
        {"shrinks to fit", true, 12, true},
        {"does not shrink: runs out", false, 12, false},
        {"its floor is too large to fit: runs out", true, 44, false},
    };
    // A stat box: "894.7M" at 48 is about 190 pixels wide.
    platform::Node& node = AddBox(*canvas_, "Stat", {100, 300}, {120, 60});
    auto& text = node.AddComponent<platform::Text>();
    text.text = "894.7M";
    text.font_size = 48;
    text.alignment = platform::TextAlignment::MiddleLeft;
    // Wrapping is off, so the text cannot get into the width by breaking into lines.
    text.wrap = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.shrink_to_fit = c.shrink;
        text.min_font_size = c.min_font_size;
        const engine::FrameImage image = Frame(1.0 / 60.0, false);
        int inside = 0;
        int outside = 0;
        for (int y = 200; y < 460; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool lit = !Near(Pixel(image, x, y), kBackdrop, 0.1F);
                const bool in_rect = x >= 100 && x < 220 && y >= 300 && y < 360;
                (in_rect ? inside : outside) += lit ? 1 : 0;
            }
        }
        EXPECT_GT(inside, 500);
        // Compared as an equality, so the two cases meant to run out must really do so.
        EXPECT_EQ(outside == 0, c.inside) << outside << " lit pixels outside";
    }
}

// Both buttons have the same sprite, tint and size, so what differs in the picture comes from
// `interactable`.
TEST_F(InterfaceTest, AButtonThatCannotBeUsedLooksDifferent) {
    const glm::vec4 blue{0.2F, 0.5F, 1.0F, 1.0F};
    auto& usable = AddImage(*canvas_, "Usable", {40, 100}, {200, 100}, blue, "ui/button");
    usable.GetNode().AddComponent<platform::Button>();
    auto& locked = AddImage(*canvas_, "Locked", {300, 100}, {200, 100}, blue, "ui/button");
    locked.GetNode().AddComponent<platform::Button>().interactable = false;
    const engine::FrameImage image = Frame();
    // Both patches start 50 pixels right of and 30 below their button's corner, so the same part
    // of the picture is compared, away from the edges.
    const glm::vec4 a = Mean(image, {90, 130}, {100, 40});
    const glm::vec4 b = Mean(image, {350, 130}, {100, 40});
    EXPECT_GT(a.b - b.b, 0.2F) << "usable " << a.b << " locked " << b.b;
}

TEST_F(InterfaceTest, AStretchedButtonIsFlatAcrossItsMiddleAndLitAlongItsEdges) {
    // A tall button: its picture's middle slice stretches over most of the height.
    AddImage(*canvas_, "Button", {100, 100}, {200, 420}, glm::vec4(1.0F), "ui/button");
    const engine::FrameImage image = Frame();
    // The reference is the middle of the button; the rows compared with it stay 50 pixels away
    // from the top and bottom.
    const float middle = Pixel(image, 200, 310).r;
    for (int y = 150; y < 470; ++y) {
        // 1.5 of 255 steps lets rounding differ by one step, while a visible seam would fail.
        ASSERT_NEAR(Pixel(image, 200, y).r, middle, 1.5F / 255.0F) << "a seam at y " << y;
        // x 106 is six pixels in from the left side, where another slice of the picture could show
        // a seam that the middle column misses.
        ASSERT_NEAR(Pixel(image, 106, y).r, middle, 1.5F / 255.0F) << "a seam along the side at y " << y;
    }
    // Row 104 is four below the top edge and row 515 four above the last row, 519. These two
    // checks make sure the evenness above is not that of a plain flat box.
    EXPECT_GT(Pixel(image, 200, 104).r, middle + 0.05F) << "lit along the top";
    EXPECT_LT(Pixel(image, 200, 515).r, middle - 0.05F) << "shaded along the bottom";
}

TEST_F(InterfaceTest, ArrowButtonsPointTheirWay) {
    struct Case {
        const char* sprite;
        bool right;
    } const cases[] = {{"ui/chevron_right", true}, {"ui/chevron_left", false}};
    float left_edge = 100.0F;
    for (const Case& c : cases) {
        AddImage(*canvas_, c.sprite, {left_edge, 100}, {96, 96}, glm::vec4(1.0F), c.sprite);
        left_edge += 200.0F;
    }
    const engine::FrameImage image = Frame();
    // Back to the start, so the second pass visits the arrows where the first one put them, with
    // centres at x 148 and 348.
    left_edge = 100.0F;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // Along the middle row only the tip is drawn, on the side the arrow points to; the strokes' ends
        // are on the other side, above and below.
        int lit_right = 0;
        int lit_left = 0;
        const int centre = static_cast<int>(left_edge) + 48;
        // Row 148 is the middle of the 96 pixel box. The scan leaves out the four outermost pixels
        // on each side, and the centre column counts as left.
        for (int x = centre - 44; x < centre + 44; ++x) {
            if (!Near(Pixel(image, x, 148), kBackdrop, 0.3F)) {
                (x > centre ? lit_right : lit_left) += 1;
            }
        }
        EXPECT_GT(c.right ? lit_right : lit_left, 8);
        // The strict half of the check: one lit pixel on the wrong side fails, so a symmetrical
        // picture cannot pass.
        EXPECT_EQ(c.right ? lit_left : lit_right, 0);
        // Looks 12 pixels from the centre on the side away from the tip and 30 rows above the
        // middle, where the upper stroke should pass.
        const bool ends_lit = !Near(Pixel(image, c.right ? centre - 12 : centre + 12, 118), kBackdrop, 0.3F);
        EXPECT_TRUE(ends_lit) << "a stroke runs to the far side";
        left_edge += 200.0F;
    }
}

// The item covers 50 to 450 both ways and the list x 100 to 400 and y 100 to 300. The probes at x
// 98 and y 302 lie on the item but outside the list, so without the clip they would be yellow.
TEST_F(InterfaceTest, AScrollListClipsItsItemsToItsRect) {
    platform::Node& list = AddBox(*canvas_, "List", {100, 100}, {300, 200});
    list.AddComponent<platform::ScrollList>();
    const glm::vec4 yellow{1.0F, 1.0F, 0.0F, 1.0F};
    AddImage(list, "Item", {-50, -50}, {400, 400}, yellow);  // larger than the list on every side
    const engine::FrameImage image = Frame();
    EXPECT_TRUE(Near(Pixel(image, 101, 101), yellow));
    EXPECT_TRUE(Near(Pixel(image, 398, 298), yellow));
    EXPECT_FALSE(Near(Pixel(image, 98, 150), yellow));
    EXPECT_FALSE(Near(Pixel(image, 250, 302), yellow));
}

// Hides one image through its node and one through the component itself, as either must be enough
// to keep it off the screen.
TEST_F(InterfaceTest, InactiveNodesAndDisabledWidgetsAreNotDrawnAndMissingSpritesArePlaceholders) {
    const glm::vec4 red{1.0F, 0.0F, 0.0F, 1.0F};
    AddImage(*canvas_, "Hidden", {0, 0}, {100, 100}, red).GetNode().SetActive(false);
    AddImage(*canvas_, "Off", {100, 0}, {100, 100}, red).SetEnabled(false);
    // Tinted white, so the grey expected below is the placeholder's own colour.
    AddImage(*canvas_, "Missing", {200, 0}, {100, 100}, glm::vec4(1.0F), "icon/not_in_the_catalogue");
    const engine::FrameImage image = Frame();
    EXPECT_TRUE(Near(Pixel(image, 50, 50), kBackdrop));
    EXPECT_TRUE(Near(Pixel(image, 150, 50), kBackdrop));
    EXPECT_TRUE(Near(Pixel(image, 250, 50), {0.55F, 0.55F, 0.58F, 1.0F}));
}

TEST_F(InterfaceTest, WithoutItsFontTextIsSkippedOnceLoggedAndTheRestStillDraws) {
    options_.font_path = "/nonexistent/NoSuchFont.ttf";
    std::string error;
    // Replaces the fixture's renderer with one whose font file does not exist. Creation must still
    // succeed: a font that cannot be read may cost the text, not the whole renderer.
    renderer_ = engine::GlRenderer::Create(options_, error);
    ASSERT_NE(renderer_, nullptr) << error;
    const glm::vec4 red{1.0F, 0.0F, 0.0F, 1.0F};
    AddImage(*canvas_, "Red", {100, 100}, {100, 100}, red);
    AddBox(*canvas_, "Label", {100, 300}, {300, 80}).AddComponent<platform::Text>().text = "Hello";
    engine::FrameImage image;
    // Three frames, so a renderer that logged in each one would leave three lines and fail the
    // count below.
    for (int frame = 0; frame < 3; ++frame) {
        image = Frame();
    }
    EXPECT_TRUE(Near(Pixel(image, 150, 150), red));
    int font_lines = 0;
    for (const engine::LogLine& line : log_.Lines()) {
        // Looks for the file's name, so the log line must say which font could not be used.
        font_lines += line.text.find("NoSuchFont.ttf") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(font_lines, 1);
}

}  // namespace
}  // namespace render_test
