// How a recorded frame looks, to compare with the frame on screen: the frame's own settings (size, cameras)
// as a hash, and every group of things drawn (a widget, a mesh, a particle emitter) with a hash of all but
// its positions, a few points for where it is, and the box it covers. Comparing two tells whether anything
// changed, how far things only moved, and the part of the screen to draw again.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/byte_hash.h"

namespace engine {

// Drawable pixels, y down.
struct ScreenBox {
    glm::vec2 min{0.0F};
    glm::vec2 max{0.0F};

    static ScreenBox None();  // empty, and nothing grown from it is larger than what is added
    bool Empty() const { return !(min.x < max.x && min.y < max.y); }
    bool Overlaps(const ScreenBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    ScreenBox Intersect(const ScreenBox& other) const;
    // The smallest box holding both (an empty box adds nothing).
    ScreenBox Union(const ScreenBox& other) const;
    float Area() const { return Empty() ? 0.0F : (max.x - min.x) * (max.y - min.y); }
};

struct FrameChange {
    bool whole = false;     // everything is drawn again (first frame, other cameras or size, new order)
    bool changed = false;   // something other than a position changed: drawn at once
    float moved_px = 0.0F;  // the longest way a group that only moved went
    ScreenBox damage = ScreenBox::None();  // what to draw again when not whole
};

class FrameFingerprint {
  public:
    struct Group {
        uint64_t key = 0;
        uint64_t digest = 0;
        uint32_t first_point = 0;
        uint32_t point_count = 0;
        ScreenBox box = ScreenBox::None();
    };

    void Reset();
    // The frame's own settings.
    ByteHash& Frame() { return frame_; }
    // Starts the group of `key` (keys are unique within a frame); what follows belongs to it.
    void BeginGroup(uint64_t key);
    // Everything but positions of the current group.
    ByteHash& GroupHash();
    void AddPoint(glm::vec2 point);
    void AddBox(const ScreenBox& box);
    // Seals the hashes; the fingerprint is then comparable.
    void Finish();
    bool Valid() const { return valid_; }
    size_t GroupCount() const { return groups_.size(); }

    // What differs from `on_screen`. A moved group's old and new boxes are damage; so are groups that came
    // or went, and changed ones. Groups drawn in another order, or other frame settings, are a whole change.
    FrameChange Compare(const FrameFingerprint& on_screen) const;

  private:
    Group& Current();

    ByteHash frame_;
    uint64_t frame_digest_ = 0;
    std::vector<Group> groups_;
    std::vector<ByteHash> hashes_;  // of the groups while recording
    std::vector<glm::vec2> points_;
    bool valid_ = false;
};

}  // namespace engine
