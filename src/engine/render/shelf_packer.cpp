// Shelf packing with free spans: best-fitting shelf first, a new shelf at the bottom, then an empty shelf cut
// to size.
#include "engine/render/shelf_packer.h"

#include <algorithm>

namespace engine {

namespace {

// A shelf much taller than the rectangle would waste its rows; such rectangles get a shelf of their own.
bool FitsHeight(int shelf_h, int h) {
    return shelf_h >= h && shelf_h <= h + std::max(8, h / 2);
}

}  // namespace

ShelfPacker::ShelfPacker(int width, int height, int align) : width_(width), height_(height), align_(align) {}

std::optional<PageRect> ShelfPacker::Take(Shelf& shelf, size_t span, int w) {
    Span& free = shelf.free[span];
    const PageRect rect{free.x, shelf.y, w, shelf.h};
    free.x += w;
    free.w -= w;
    if (free.w == 0) {
        shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(span));
    }
    return rect;
}

std::optional<PageRect> ShelfPacker::Allocate(int w, int h) {
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    w = Round(w);
    h = Round(h);
    if (w > width_ || h > height_) {
        return std::nullopt;
    }
    // The lowest shelf that fits, among shelves already in use, with a span wide enough.
    Shelf* best = nullptr;
    size_t best_span = 0;
    for (Shelf& shelf : shelves_) {
        if (!FitsHeight(shelf.h, h) || (best != nullptr && shelf.h >= best->h)) {
            continue;
        }
        for (size_t s = 0; s < shelf.free.size(); ++s) {
            if (shelf.free[s].w >= w) {
                best = &shelf;
                best_span = s;
                break;
            }
        }
    }
    if (best != nullptr) {
        std::optional<PageRect> rect = Take(*best, best_span, w);
        rect->h = h;
        return rect;
    }
    const int bottom = UsedHeight();
    if (bottom + h <= height_) {
        shelves_.push_back({bottom, h, {{0, width_}}});
        std::optional<PageRect> rect = Take(shelves_.back(), 0, w);
        rect->h = h;
        return rect;
    }
    // An empty shelf tall enough, cut down to this height (the rest becomes an empty shelf of its own).
    for (size_t i = 0; i < shelves_.size(); ++i) {
        if (shelves_[i].h >= h && shelves_[i].Empty(width_)) {
            if (shelves_[i].h > h) {
                const Shelf rest{shelves_[i].y + h, shelves_[i].h - h, {{0, width_}}};
                shelves_[i].h = h;
                shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
            }
            std::optional<PageRect> rect = Take(shelves_[i], 0, w);
            rect->h = h;
            return rect;
        }
    }
    return std::nullopt;
}

void ShelfPacker::Free(const PageRect& rect) {
    auto shelf =
        std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == rect.y; });
    if (shelf == shelves_.end()) {
        return;
    }
    std::vector<Span>& free = shelf->free;
    auto at =
        std::lower_bound(free.begin(), free.end(), rect.x, [](const Span& s, int x) { return s.x < x; });
    at = free.insert(at, {rect.x, rect.w});
    if (at + 1 != free.end() && at->x + at->w == (at + 1)->x) {
        at->w += (at + 1)->w;
        free.erase(at + 1);
    }
    if (at != free.begin() && (at - 1)->x + (at - 1)->w == at->x) {
        (at - 1)->w += at->w;
        free.erase(at);
    }
    Tidy();
}

void ShelfPacker::Tidy() {
    // Neighbouring empty shelves become one, and empty shelves at the bottom give their rows back.
    for (size_t i = 0; i + 1 < shelves_.size();) {
        if (shelves_[i].Empty(width_) && shelves_[i + 1].Empty(width_)) {
            shelves_[i].h += shelves_[i + 1].h;
            shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    while (!shelves_.empty() && shelves_.back().Empty(width_)) {
        shelves_.pop_back();
    }
}

int ShelfPacker::UsedHeight() const {
    return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h;
}

}  // namespace engine
