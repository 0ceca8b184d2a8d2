// The cells the bubbles of one area float in: a grid over the area with a cell for every bubble, each cell as
// roomy as the area allows, so that bubbles in different cells never overlap and never leave the area.
#pragma once

#include <glm/vec2.hpp>

namespace starhold {

struct BubbleCells {
    int columns = 1;
    int rows = 1;
    glm::vec2 cell{0.0F};  // canvas units

    int Count() const { return columns * rows; }
    // Where the centre of a bubble of `bubble` size may go inside cell `index` (row by row from the top left)
    // so that all of it stays in the cell: the lowest point and the span from it (0 when the cell is smaller
    // than the bubble: its centre), in the area's canvas units.
    glm::vec2 CentreMin(int index, glm::vec2 bubble) const;
    glm::vec2 CentreSpan(glm::vec2 bubble) const;
};

// The grid for `bubbles` bubbles of `bubble` size in an area of `area` size (canvas units). When even the
// tightest grid's cells are smaller than a bubble (an area too small for them all), bubbles may overlap.
BubbleCells LayOutBubbleCells(glm::vec2 area, glm::vec2 bubble, int bubbles);

}  // namespace starhold
