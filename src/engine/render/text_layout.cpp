// Greedy line breaking at spaces with measured widths, and the search for the largest size that fits.
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/utf8.h"
#include "platform/widgets.h"

namespace engine {

namespace {

// Turns a text into measured lines for a box and picks the font size. FittingOf converts canvas
// units to pixels, and LayOutText tries the wanted size, then searches smaller ones if shrinking
// is allowed. Each try is a full LayOutAt pass, which splits the text at line breaks and hands the
// paragraphs in order to a LineBreaker that appends to the layout. The widths come from the
// TextMetrics passed in, and nothing is kept between calls.
constexpr int kRoundingPx = 1;  // a pixel of rounding either way still fits

class LineBreaker {
  public:
    LineBreaker(TextMetrics& metrics, int pixel_size, int max_width, TextLayout& out)
        : metrics_(metrics), px_(pixel_size), max_width_(max_width), out_(out) {}

    // One paragraph (no line breaks in it).
    void Paragraph(std::string_view paragraph) {
        if (max_width_ <= 0) {
            Push(std::string(paragraph));
            return;
        }
        std::string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            const size_t space = paragraph.find(' ', at);
            const std::string_view word =
                paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            // The joined line is measured as a whole instead of adding up word widths, so the test
            // uses the same number that Push will store.
            const std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (Width(candidate) <= max_width_ + kRoundingPx) {
                line = candidate;
            } else {
                if (!line.empty()) {
                    Push(std::move(line));
                }
                // This also handles a word that fits alone but not behind the current line: it
                // comes back whole and starts the next line. The last piece of a broken word stays
                // open too, so the following word can join it.
                line = BreakLongWord(word);
            }
            if (space == std::string_view::npos) {
                break;
            }
            at = space + 1;
        }
        Push(std::move(line));
    }

  private:
    int Width(std::string_view text) { return metrics_.LineWidth(text, px_); }

    void Push(std::string line) {
        // The width has to be taken before the line is moved away below. Both vectors grow
        // together, so widths[i] belongs to lines[i].
        out_.widths.push_back(line.empty() ? 0 : Width(line));
        out_.lines.push_back(std::move(line));
    }

    // Pushes the whole-width pieces of a word wider than the room; returns what is left of it.
    std::string BreakLongWord(std::string_view word) {
        std::string piece;
        size_t at = 0;
        while (at < word.size()) {
            const platform::Utf8Sequence next = platform::ReadUtf8Sequence(word, at);
            const std::string_view character = word.substr(at, next.step);
            const std::string longer = piece + std::string(character);
            // A piece takes its first character even if that alone is too wide, so no empty line
            // is pushed. With 20-pixel characters and a room of 50, "abcde" pushes "ab" and "cd"
            // and returns "e".
            if (!piece.empty() && Width(longer) > max_width_ + kRoundingPx) {
                Push(std::move(piece));
                piece = std::string(character);
            } else {
                piece = longer;
            }
            at += next.step;
        }
        return piece;
    }

    TextMetrics& metrics_;
    int px_;
    int max_width_;
    TextLayout& out_;
};

TextLayout LayOutAt(TextMetrics& metrics, std::string_view text, int pixel_size, const TextFitting& fitting) {
    TextLayout layout;
    layout.pixel_size = pixel_size;
    // Narrower than a letter: a rect that is not meant to hold text on its own, so nothing breaks.
    const int wrap_width = fitting.wrap && fitting.box.x > pixel_size ? fitting.box.x : 0;
    LineBreaker breaker(metrics, pixel_size, wrap_width, layout);
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        breaker.Paragraph(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    layout.width = layout.widths.empty() ? 0 : *std::max_element(layout.widths.begin(), layout.widths.end());
    layout.line_skip = metrics.LineSkip(pixel_size);
    const int lines = static_cast<int>(layout.lines.size());
    // The last line counts with its glyph height, not the skip: three lines with skip 30 and
    // height 28 take 2 * 30 + 28 = 88. An empty text still has one line of width 0, so it is one
    // line high.
    layout.height = lines == 0 ? 0 : (lines - 1) * layout.line_skip + metrics.LineHeight(pixel_size);
    layout.fits = layout.width <= fitting.box.x + kRoundingPx && layout.height <= fitting.box.y + kRoundingPx;
    return layout;
}

}  // namespace

TextLayout LayOutText(TextMetrics& metrics, std::string_view text, const TextFitting& fitting) {
    const int wanted = std::max(1, fitting.pixel_size);
    TextLayout layout = LayOutAt(metrics, text, wanted, fitting);
    // A floor above the wanted size is lowered to it, which means no shrinking; the layout is then
    // returned even when fits is false.
    const int floor = std::clamp(fitting.min_pixel_size, 1, wanted);
    if (layout.fits || floor == wanted) {
        return layout;
    }
    // The largest size that fits: fitting gets easier as the size goes down.
    TextLayout best = LayOutAt(metrics, text, floor, fitting);
    if (!best.fits) {
        return best;
    }
    int low = floor;    // fits
    int high = wanted;  // does not fit
    // best holds the layout made at low throughout. From 20 to 40 with 33 the largest that fits,
    // the tries are 30, 35, 32, 33 and 34, and 33 is returned.
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        TextLayout trial = LayOutAt(metrics, text, middle, fitting);
        if (trial.fits) {
            low = middle;
            best = std::move(trial);
        } else {
            high = middle;
        }
    }
    return best;
}

TextFitting FittingOf(int font_size, int min_font_size, bool wrap, bool shrink_to_fit, glm::vec2 box_px,
                      float px_per_unit) {
    const auto pixels = [px_per_unit](int size) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * px_per_unit)));
    };
    TextFitting fitting;
    fitting.pixel_size = pixels(font_size);
    fitting.min_pixel_size =
        shrink_to_fit ? std::min(pixels(min_font_size), fitting.pixel_size) : fitting.pixel_size;
    fitting.wrap = wrap;
    // Fractions are cut off, so 199.7 becomes 199; the pixel of tolerance in LayOutAt still lets a
    // 200-pixel line fit.
    fitting.box = glm::ivec2(static_cast<int>(box_px.x), static_cast<int>(box_px.y));
    return fitting;
}

TextFitting FittingOf(const platform::Text& text, glm::vec2 box_px, float px_per_unit) {
    return FittingOf(text.font_size, text.min_font_size, text.wrap, text.shrink_to_fit, box_px, px_per_unit);
}

}  // namespace engine
