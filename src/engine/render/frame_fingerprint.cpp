// Fingerprints of frames and what differs between two of them.
#include "engine/render/frame_fingerprint.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/common.hpp>

namespace engine {

// Recording runs Reset, then the frame hash and the groups with their hashes, points and boxes,
// then Finish, which seals the hashes into digests. Compare first rules out frames that must be
// redrawn whole, then pairs groups by key and sorts each difference into changed content or mere
// movement, growing one damage box. groups_ and hashes_ run in parallel by index, and each group
// owns a contiguous slice of points_.
ScreenBox ScreenBox::None() {
    return {glm::vec2(INFINITY), glm::vec2(-INFINITY)};
}

ScreenBox ScreenBox::Intersect(const ScreenBox& other) const {
    return {glm::max(min, other.min), glm::min(max, other.max)};
}

ScreenBox ScreenBox::Union(const ScreenBox& other) const {
    // Disjoint boxes intersect to reversed but finite ones, such as x 20..10; plain min and max
    // would stretch 0..5 to 0..10 with it.
    if (other.Empty()) {
        return *this;
    }
    if (Empty()) {
        return other;
    }
    return {glm::min(min, other.min), glm::max(max, other.max)};
}

void FrameFingerprint::Reset() {
    frame_ = ByteHash();
    frame_digest_ = 0;
    groups_.clear();
    hashes_.clear();
    points_.clear();
    valid_ = false;
}

void FrameFingerprint::BeginGroup(uint64_t key) {
    Group group;
    group.key = key;
    group.first_point = static_cast<uint32_t>(points_.size());
    groups_.push_back(group);
    hashes_.emplace_back();
}

FrameFingerprint::Group& FrameFingerprint::Current() {
    if (groups_.empty()) {
        BeginGroup(0);
    }
    return groups_.back();
}

ByteHash& FrameFingerprint::GroupHash() {
    // Called for its side effect: without a group yet it opens group 0, so hashes_ has a last
    // element.
    Current();
    return hashes_.back();
}

void FrameFingerprint::AddPoint(glm::vec2 point) {
    ++Current().point_count;
    points_.push_back(point);
}

void FrameFingerprint::AddBox(const ScreenBox& box) {
    Group& group = Current();
    group.box = group.box.Union(box);
}

void FrameFingerprint::Finish() {
    frame_digest_ = frame_.Digest();
    for (size_t i = 0; i < groups_.size(); ++i) {
        groups_[i].digest = hashes_[i].Digest();
    }
    valid_ = true;
}

FrameChange FrameFingerprint::Compare(const FrameFingerprint& on_screen) const {
    FrameChange change;
    change.changed = true;
    if (!valid_ || !on_screen.valid_ || frame_digest_ != on_screen.frame_digest_) {
        change.whole = true;
        return change;
    }
    std::unordered_map<uint64_t, size_t> old_index;
    old_index.reserve(on_screen.groups_.size());
    for (size_t i = 0; i < on_screen.groups_.size(); ++i) {
        if (!old_index.emplace(on_screen.groups_[i].key, i).second) {
            change.whole = true;  // a key twice: the groups cannot be told apart
            return change;
        }
    }
    change.changed = false;
    std::vector<bool> matched(on_screen.groups_.size(), false);
    size_t last_old = 0;
    bool first = true;
    for (const Group& group : groups_) {
        const auto found = old_index.find(group.key);
        if (found == old_index.end()) {
            change.changed = true;
            change.damage = change.damage.Union(group.box);
            continue;
        }
        const size_t i = found->second;
        // Old groups A, B, C against new A, C, B: C sets last_old to 2, then B at 1 lies before
        // it. A group merely gone leaves the indices rising and passes.
        if (matched[i] || (!first && i < last_old)) {
            change.whole = true;  // drawn in another order (or twice)
            change.changed = true;
            return change;
        }
        matched[i] = true;
        last_old = i;
        first = false;
        const Group& old = on_screen.groups_[i];
        const ScreenBox both = old.box.Union(group.box);
        // Equal counts also let the loop below index both slices with one p.
        if (old.digest != group.digest || old.point_count != group.point_count) {
            change.changed = true;
            change.damage = change.damage.Union(both);
            continue;
        }
        float longest = 0.0F;
        for (uint32_t p = 0; p < group.point_count; ++p) {
            const glm::vec2 d = points_[group.first_point + p] - on_screen.points_[old.first_point + p];
            const float squared = d.x * d.x + d.y * d.y;
            // std::max would drop a NaN and hide the change, so it counts as infinite movement.
            longest = std::isnan(squared) ? INFINITY : std::max(longest, squared);
        }
        if (longest > 0.0F) {
            change.moved_px = std::max(change.moved_px, std::sqrt(longest));
            change.damage = change.damage.Union(both);
        }
    }
    // A vanished group's old box is damage, because what lay behind it must show again.
    for (size_t i = 0; i < matched.size(); ++i) {
        if (!matched[i]) {
            change.changed = true;
            change.damage = change.damage.Union(on_screen.groups_[i].box);
        }
    }
    return change;
}

}  // namespace engine
