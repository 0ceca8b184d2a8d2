// Choosing the grid of bubble cells with the most room for drifting.
#include "game/economy/bubble_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "game/core/safeguards.h"

namespace starhold {

glm::vec2 BubbleCells::CentreSpan(glm::vec2 bubble) const {
    return glm::max(cell - bubble, glm::vec2(0.0F));
}

glm::vec2 BubbleCells::CentreMin(int index, glm::vec2 bubble) const {
    const int column = index % columns;
    const int row = index / columns;  // whole rows above
    const glm::vec2 corner{static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y};
    // A cell smaller than the bubble keeps the centre at its own centre.
    return corner + glm::min(bubble, cell) * 0.5F;
}

BubbleCells LayOutBubbleCells(glm::vec2 area, glm::vec2 bubble, int bubbles) {
    const int wanted = std::max(1, bubbles);
    const glm::vec2 safe_bubble = glm::max(bubble, glm::vec2(1.0F));
    const int max_columns = std::max(1, static_cast<int>(area.x / safe_bubble.x));
    BubbleCells best;
    float best_room = -std::numeric_limits<float>::infinity();
    bool best_fits = false;
    for (int columns = 1; columns <= std::max(max_columns, wanted); ++columns) {
        const int rows = (wanted + columns - 1) / columns;
        const glm::vec2 cell{area.x / static_cast<float>(columns), area.y / static_cast<float>(rows)};
        const glm::vec2 room = cell - safe_bubble;
        const bool fits = room.x >= 0.0F && room.y >= 0.0F;
        // Room to drift on the tighter side; grids whose cells hold a whole bubble come first.
        const float score = std::min(room.x, room.y);
        if ((fits && !best_fits) || (fits == best_fits && score > best_room)) {
            best = {columns, rows, cell};
            best_room = score;
            best_fits = fits;
        }
    }
    return best;
}

}  // namespace starhold
