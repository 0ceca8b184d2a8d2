// Node transforms: local matrices, world placement through the parents, Euler angles in degrees.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene.h"

namespace platform {

namespace {

// Angles from atan2 lie in [-180, 180]; -180 is reported as 180.
float Normalized(float degrees) {
    return degrees <= -180.0F ? degrees + 360.0F : degrees;
}

}  // namespace

// The rightmost factor acts first: roll about z, then pitch about x, then heading about y.
// EulerDegrees takes the matrix apart in this same order, so the two must change together.
void Transform::SetEulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    local_rotation = glm::angleAxis(r.y, glm::vec3(0.0F, 1.0F, 0.0F)) *
                     glm::angleAxis(r.x, glm::vec3(1.0F, 0.0F, 0.0F)) *
                     glm::angleAxis(r.z, glm::vec3(0.0F, 0.0F, 1.0F));
}

// Pitch comes from asin and stays within -90 to 90, so the angles may differ from those set while
// meaning the same rotation: (100, 0, 0) reads back as about (80, 180, 180).
glm::vec3 Transform::EulerDegrees() const {
    // m[col][row] of R = Ry * Rx * Rz: row 1, col 2 is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(local_rotation));
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sin_x = std::clamp(-m[2][1], -1.0F, 1.0F);
    const float x = std::asin(sin_x);
    float y = 0.0F;
    float z = 0.0F;
    // Near straight up or down cos(x) approaches zero and both atan2 calls would work on noise.
    // There (90, 30, 10) is reported as (90, 20, 0).
    if (std::abs(sin_x) < 0.99999F) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: heading and roll turn about the same axis; report it all as heading.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Normalized(glm::degrees(x)), Normalized(glm::degrees(y)), Normalized(glm::degrees(z))};
}

// Points are scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0F), local_position);
    matrix *= glm::mat4_cast(local_rotation);
    return glm::scale(matrix, local_scale);
}

// Recomputed up to the top on each call, so a change to an ancestor shows at once.
glm::mat4 Transform::WorldMatrix() const {
    const Node* parent = node_->Parent();
    return parent != nullptr ? parent->GetTransform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::WorldPosition() const {
    return glm::vec3(WorldMatrix()[3]);
}

glm::quat Transform::WorldRotation() const {
    const Node* parent = node_->Parent();
    return parent != nullptr ? parent->GetTransform().WorldRotation() * local_rotation : local_rotation;
}

// Multiplies scales per axis and ignores rotations between the levels.
glm::vec3 Transform::LossyScale() const {
    const Node* parent = node_->Parent();
    return parent != nullptr ? parent->GetTransform().LossyScale() * local_scale : local_scale;
}

void Transform::SetWorldPosition(glm::vec3 position) {
    const Node* parent = node_->Parent();
    if (parent == nullptr) {
        local_position = position;
        return;
    }
    // Undoes the parent's placement: under a parent at x = 10 with scale 2, world x = 14 becomes
    // local x = 2. This needs non-zero scales above.
    const glm::mat4 to_local = glm::inverse(parent->GetTransform().WorldMatrix());
    local_position = glm::vec3(to_local * glm::vec4(position, 1.0F));
}

void Transform::CopyValuesFrom(const Transform& other) {
    local_position = other.local_position;
    local_rotation = other.local_rotation;
    local_scale = other.local_scale;
}

}  // namespace platform
