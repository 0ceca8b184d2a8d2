// Screen and world conversions of orthographic cameras, and the ray test against sphere colliders.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render.h"

namespace platform {

namespace {

// FrameOf reduces a camera to its world axes, half extents and pixel rectangle, and both
// conversions work from that frame, so they stay inverse to each other on screen. The frame is
// rebuilt on each call, and nothing is cached between calls. RaycastSpheres is independent of
// cameras: it takes a ray, such as one from ScreenPointToRay, and keeps the nearest sphere hit.
struct CameraFrame {
    glm::vec3 position;
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 forward;
    float half_height;
    float half_width;
    glm::vec2 viewport_min;   // pixels, y down
    glm::vec2 viewport_size;  // pixels
};

CameraFrame FrameOf(const Camera& camera, glm::vec2 screen_size) {
    const Transform& transform = camera.GetNode().GetTransform();
    const glm::quat rotation = transform.WorldRotation();
    CameraFrame frame{};
    frame.position = transform.WorldPosition();
    frame.right = rotation * glm::vec3(1.0F, 0.0F, 0.0F);
    frame.up = rotation * glm::vec3(0.0F, 1.0F, 0.0F);
    frame.forward = rotation * glm::vec3(0.0F, 0.0F, -1.0F);
    // On a 1920 x 1080 screen, viewport (0, 0.5, 1, 0.5) is the top half: its size is 1920 x 540
    // and its minimum y is 1080 - 1.0 * 1080 = 0.
    frame.viewport_size = glm::vec2(camera.viewport.z, camera.viewport.w) * screen_size;
    // The viewport's y counts from the bottom of the screen; screen points count from the top.
    frame.viewport_min = {camera.viewport.x * screen_size.x,
                          screen_size.y - (camera.viewport.y + camera.viewport.w) * screen_size.y};
    frame.half_height = camera.orthographic_size;
    const float aspect = frame.viewport_size.y > 0.0F ? frame.viewport_size.x / frame.viewport_size.y : 1.0F;
    frame.half_width = camera.orthographic_size * aspect;
    return frame;
}

}  // namespace

Ray ScreenPointToRay(const Camera& camera, glm::vec2 screen_point, glm::vec2 screen_size) {
    const CameraFrame frame = FrameOf(camera, screen_size);
    // Stays at the centre of the view if the viewport has no area, which avoids dividing by zero.
    glm::vec2 ndc{0.0F};
    if (frame.viewport_size.x > 0.0F && frame.viewport_size.y > 0.0F) {
        ndc = (screen_point - frame.viewport_min) / frame.viewport_size * 2.0F - 1.0F;
    }
    Ray ray;
    // ndc.y grows downwards, hence the minus before `up`. In an 800 x 600 viewport at the origin,
    // point (600, 150) gives ndc (0.5, -0.5); with half extents 8 and 6 the ray starts 4 right and
    // 3 up, on the near plane.
    ray.origin = frame.position + frame.right * (ndc.x * frame.half_width) -
                 frame.up * (ndc.y * frame.half_height) + frame.forward * camera.near_clip;
    ray.direction = frame.forward;
    return ray;
}

// The returned z is the distance along the view from the camera's position, not from the near
// plane, and is negative behind it. Points outside the view are not clamped.
glm::vec3 WorldToScreenPoint(const Camera& camera, glm::vec3 world, glm::vec2 screen_size) {
    const CameraFrame frame = FrameOf(camera, screen_size);
    const glm::vec3 offset = world - frame.position;
    const float x = frame.half_width > 0.0F ? glm::dot(offset, frame.right) / frame.half_width : 0.0F;
    const float y = frame.half_height > 0.0F ? glm::dot(offset, frame.up) / frame.half_height : 0.0F;
    const glm::vec2 pixels = frame.viewport_min + (glm::vec2(x, -y) + 1.0F) * 0.5F * frame.viewport_size;
    return {pixels.x, pixels.y, glm::dot(offset, frame.forward)};
}

// The ray's direction must have unit length, since the formulas below leave out the division by
// it. A miss returns a null collider and distance 0.
RaycastHit RaycastSpheres(const Node& root, const Ray& ray, float max_distance) {
    RaycastHit best;
    best.distance = std::numeric_limits<float>::max();
    for (SphereCollider* collider : root.GetComponentsInChildren<SphereCollider>()) {
        if (!collider->Enabled()) {
            continue;
        }
        const Transform& transform = collider->GetNode().GetTransform();
        const glm::vec3 scale = transform.LossyScale();
        const float radius =
            collider->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        const glm::vec3 center = glm::vec3(transform.WorldMatrix() * glm::vec4(collider->center, 1.0F));
        // Nearest root of |origin + t*dir - center| = radius with t >= 0.
        const glm::vec3 to_center = center - ray.origin;
        // With the centre 10 ahead and 3 aside and radius 5, `along` is 10, miss_sq is 109 - 100 =
        // 9, half_chord is 4 and the hit is at 6.
        const float along = glm::dot(to_center, ray.direction);
        const float miss_sq = glm::dot(to_center, to_center) - along * along;
        const float radius_sq = radius * radius;
        if (miss_sq > radius_sq) {
            continue;
        }
        const float half_chord = std::sqrt(radius_sq - miss_sq);
        float distance = along - half_chord;
        if (distance < 0.0F) {
            distance = along + half_chord;  // the ray starts inside the sphere
        }
        // Still negative here means the whole sphere lies behind the origin. At equal distances
        // the collider found first is kept.
        if (distance < 0.0F || distance > max_distance || distance >= best.distance) {
            continue;
        }
        best.collider = collider;
        best.distance = distance;
        best.point = ray.origin + ray.direction * distance;
    }
    if (best.collider == nullptr) {
        best.distance = 0.0F;
    }
    return best;
}

}  // namespace platform
