// Shelf packing: places never overlap and stay on the page, freed room is used again, and empty shelves give
// their rows back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/shelf_packer.h"

namespace {

using engine::PageRect;
using engine::ShelfPacker;

bool Overlap(const PageRect& a, const PageRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPacker, PlacesAreAlignedInsideThePageAndNeverOverlap) {
    ShelfPacker packer(256, 256, 4);
    std::vector<PageRect> placed;
    const int sizes[][2] = {{30, 10}, {7, 7}, {100, 33}, {1, 1}, {64, 12}, {250, 20}, {13, 40}, {90, 9}};
    for (int round = 0; round < 6; ++round) {
        for (const auto& size : sizes) {
            if (auto rect = packer.Allocate(size[0], size[1])) {
                EXPECT_EQ(rect->x % 4, 0);
                EXPECT_EQ(rect->y % 4, 0);
                EXPECT_GE(rect->w, size[0]);
                EXPECT_GE(rect->h, size[1]);
                EXPECT_LE(rect->x + rect->w, 256);
                EXPECT_LE(rect->y + rect->h, 256);
                for (const PageRect& other : placed) {
                    EXPECT_FALSE(Overlap(*rect, other));
                }
                placed.push_back(*rect);
            }
        }
    }
    EXPECT_GT(placed.size(), 20U);
    EXPECT_FALSE(packer.Allocate(257, 4)) << "wider than the page";
    EXPECT_FALSE(packer.Allocate(0, 4));
}

TEST(ShelfPacker, FreedRoomIsUsedAgainAndEmptiedShelvesGiveTheirRowsBack) {
    ShelfPacker packer(128, 64, 1);
    std::vector<PageRect> row;
    for (int i = 0; i < 4; ++i) {
        row.push_back(*packer.Allocate(32, 16));  // one shelf, full
    }
    const PageRect tall = *packer.Allocate(128, 48);
    EXPECT_EQ(packer.UsedHeight(), 64);
    EXPECT_FALSE(packer.Allocate(32, 16)) << "the page is full";

    packer.Free(row[1]);
    const std::optional<PageRect> again = packer.Allocate(30, 12);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, row[1].x);
    EXPECT_EQ(again->y, row[1].y);

    // Two freed neighbours make room for one twice as wide.
    packer.Free(*again);
    packer.Free(row[2]);
    const std::optional<PageRect> wide = packer.Allocate(64, 16);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->x, row[1].x);

    // Once the tall shelf at the bottom is empty its rows are free for shelves of any height.
    packer.Free(tall);
    EXPECT_EQ(packer.UsedHeight(), 16);
    EXPECT_TRUE(packer.Allocate(100, 40));
    EXPECT_TRUE(packer.Allocate(128, 8));  // the page is full to the bottom again
    // An emptied shelf in the middle is cut to the height asked for; the rest stays a shelf of its own.
    for (const PageRect& rect : {row[0], *wide, row[3]}) {
        packer.Free(rect);
    }
    const std::optional<PageRect> low = packer.Allocate(20, 4);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->y, 0);
    const std::optional<PageRect> rest = packer.Allocate(128, 12);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->y, 4);
}

}  // namespace
