// Line breaking and fitting of interface text with the font's own metrics. One layout serves the fill and the
// outline layers of a label (so both break at the same places) and the checks that every text fits its rect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {
class Text;
}

namespace engine {

// Sizes of text in one font, in pixels.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // Width of one line (no line breaks in it) at `pixel_size`; 0 without a font.
    virtual int LineWidth(std::string_view line, int pixel_size) = 0;
    // Height of a line's glyph box (ascent to descent) at `pixel_size`.
    virtual int LineHeight(int pixel_size) = 0;
    // Distance from one line's top to the next line's top at `pixel_size`.
    virtual int LineSkip(int pixel_size) = 0;

  protected:
    TextMetrics() = default;
    TextMetrics(const TextMetrics&) = default;
    TextMetrics& operator=(const TextMetrics&) = default;
};

// What a text asks for: its size, the room it has and what it may do when it does not fit.
struct TextFitting {
    int pixel_size = 40;      // the size it is drawn at when it fits
    int min_pixel_size = 40;  // the smallest size it may shrink to (equal: it does not shrink)
    bool wrap = true;         // lines longer than the room break at spaces
    glm::ivec2 box{0};        // the room, pixels
};

struct TextLayout {
    int pixel_size = 0;  // the size chosen
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels, one per line
    int width = 0;            // the widest line, pixels
    int height = 0;           // all lines, pixels
    int line_skip = 0;        // pixels from one line's top to the next
    bool fits = false;        // inside the box, a pixel of rounding allowed either way
};

// Breaks `text` into lines at its line breaks and, with `wrap`, at spaces to the box's width (a word wider
// than the box is broken between characters); when that does not fit the box and the text may shrink, the
// largest size down to the floor that fits is taken (the floor when none does).
TextLayout LayOutText(TextMetrics& metrics, std::string_view text, const TextFitting& fitting);

// The fitting a label asks for in a rect of `box_px` pixels, drawn at `px_per_unit` pixels per canvas unit
// (sizes in canvas units, as on a Text widget).
TextFitting FittingOf(int font_size, int min_font_size, bool wrap, bool shrink_to_fit, glm::vec2 box_px,
                      float px_per_unit);
// The same for a Text widget: what the interface pass draws and what the checks of the interface measure.
TextFitting FittingOf(const platform::Text& text, glm::vec2 box_px, float px_per_unit);

}  // namespace engine
