// Places rectangles on a fixed page: shelves of one height stacked from the top, each filled from the left;
// freed rectangles return their space to the shelf, and shelves that empty completely are joined or dropped.
#pragma once

#include <optional>
#include <vector>

namespace engine {

struct PageRect {
    int x = 0;  // pixels from the page's left
    int y = 0;  // pixels from the page's top
    int w = 0;
    int h = 0;
};

class ShelfPacker {
  public:
    // Positions and sizes are multiples of `align` pixels (a power of two).
    ShelfPacker(int width, int height, int align);

    // A place for a w x h rectangle (rounded up to the alignment), or none when the page has no room.
    std::optional<PageRect> Allocate(int w, int h);
    // Gives back a rectangle Allocate returned.
    void Free(const PageRect& rect);
    // Rows from the top to the bottom of the lowest shelf.
    int UsedHeight() const;
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    struct Span {
        int x = 0;
        int w = 0;
    };
    struct Shelf {
        int y = 0;
        int h = 0;
        std::vector<Span> free;  // by x, never touching
        bool Empty(int page_width) const {
            return free.size() == 1 && free[0].x == 0 && free[0].w == page_width;
        }
    };
    int Round(int v) const { return (v + align_ - 1) / align_ * align_; }
    std::optional<PageRect> Take(Shelf& shelf, size_t span, int w);
    void Tidy();

    int width_;
    int height_;
    int align_;
    std::vector<Shelf> shelves_;  // from the top, touching
};

}  // namespace engine
