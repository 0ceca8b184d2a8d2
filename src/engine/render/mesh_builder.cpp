// The mesh builder: flat faces, boxes, frustums and spheres with vertex colours.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/mesh_data.h"

namespace engine {

namespace {
// Collects vertices and triangles of simple solids in one mesh_ until Finish hands it over. Box
// and both cylinders go through Face, which gives each face its own vertices and one normal, so
// edges look flat; Sphere writes shared vertices with smooth normals. Later calls append, so Face
// and Sphere take the current vertex count as the base of their indices.
constexpr float kPi = 3.14159265F;
}

// Turns a polygon into a triangle fan that winds counter-clockwise seen from the side away from
// `inside`. The corners have to be convex, in one plane and in order around the edge, because the
// first three give the normal for all of them.
void MeshBuilder::Face(std::initializer_list<glm::vec3> corners, glm::vec3 inside, glm::vec4 color) {
    std::vector<glm::vec3> c(corners);
    if (c.size() < 3) {
        return;
    }
    glm::vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
    // The cross product's length is twice the first triangle's area; a collapsed face is dropped
    // before normalising would divide by zero.
    if (glm::length(n) < 1e-9F) {
        return;
    }
    glm::vec3 center{0.0F};
    for (const glm::vec3& p : c) {
        center += p;
    }
    center /= static_cast<float>(c.size());
    // With corners around (0, 0, 1), `inside` at the origin and n along -z, the dot product is
    // negative, so corners and normal are both turned.
    if (glm::dot(n, center - inside) < 0.0F) {
        std::reverse(c.begin(), c.end());
        n = -n;
    }
    n = glm::normalize(n);
    const auto first = static_cast<uint32_t>(mesh_.vertices.size());
    for (const glm::vec3& p : c) {
        MeshVertex v;
        v.position = p;
        v.normal = n;
        // Planar texture coordinates, enough for the tinted models.
        v.uv = std::abs(n.y) > 0.7F ? glm::vec2(p.x, p.z) : glm::vec2(p.x + p.z, p.y);
        v.color = color;
        mesh_.vertices.push_back(v);
    }
    // Four corners give the triangles 0, 1, 2 and 0, 2, 3.
    for (uint32_t i = 1; i + 1 < c.size(); ++i) {
        mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
    }
}

// Adds 24 vertices, four to a face. The corners are listed so that Face has nothing to reverse for
// positive sizes, and Cube relies on that order and grouping for its texture coordinates.
void MeshBuilder::Box(glm::vec3 center, glm::vec3 size, glm::vec4 color) {
    const glm::vec3 h = size * 0.5F;
    const auto corner = [&](float sx, float sy, float sz) {
        return center + glm::vec3(sx * h.x, sy * h.y, sz * h.z);
    };
    Face({corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1)}, center, color);
    Face({corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1)}, center, color);
    Face({corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)}, center, color);
    Face({corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1)}, center, color);
    Face({corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1)}, center, color);
    Face({corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)}, center, color);
}

// `base` is the centre of the bottom, not of the solid. Sides and caps are cut into wedges, so 8
// segments with an open top radius make 8 * (4 + 3 + 3) = 80 vertices.
void MeshBuilder::Cylinder(glm::vec3 base, float radius, float top_radius, float height, int segments,
                           glm::vec4 color) {
    const glm::vec3 inside = base + glm::vec3(0.0F, height * 0.5F, 0.0F);
    const glm::vec3 top = base + glm::vec3(0.0F, height, 0.0F);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0F * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0F * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0{std::cos(a0), 0.0F, std::sin(a0)};
        const glm::vec3 d1{std::cos(a1), 0.0F, std::sin(a1)};
        // At a top radius of 0 the two upper corners meet, so the side becomes a triangle and the
        // cap is left out.
        if (top_radius > 0.0F) {
            Face({base + d0 * radius, base + d1 * radius, top + d1 * top_radius, top + d0 * top_radius},
                 inside, color);
            Face({top, top + d0 * top_radius, top + d1 * top_radius}, inside, color);
        } else {
            Face({base + d0 * radius, base + d1 * radius, top}, inside, color);
        }
        Face({base, base + d1 * radius, base + d0 * radius}, inside, color);
    }
}

void MeshBuilder::CylinderAlongZ(glm::vec3 back, float radius, float front_radius, float length, int segments,
                                 glm::vec4 color) {
    const glm::vec3 front = back + glm::vec3(0.0F, 0.0F, -length);
    const glm::vec3 inside = (back + front) * 0.5F;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0F * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0F * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0{std::cos(a0), std::sin(a0), 0.0F};
        const glm::vec3 d1{std::cos(a1), std::sin(a1), 0.0F};
        if (front_radius > 0.0F) {
            Face({back + d0 * radius, back + d1 * radius, front + d1 * front_radius,
                  front + d0 * front_radius},
                 inside, color);
            Face({front, front + d0 * front_radius, front + d1 * front_radius}, inside, color);
        } else {
            Face({back + d0 * radius, back + d1 * radius, front}, inside, color);
        }
        Face({back, back + d1 * radius, back + d0 * radius}, inside, color);
    }
}

// The upper half stops at the equator and is left open below, so something has to cover its
// underside.
void MeshBuilder::Sphere(glm::vec3 center, float radius, glm::vec4 color, bool upper_half) {
    constexpr int kSegments = 16;
    constexpr int kRings = 10;
    const auto first = static_cast<uint32_t>(mesh_.vertices.size());
    const int rings = upper_half ? kRings / 2 : kRings;
    for (int r = 0; r <= rings; ++r) {
        // Divided by kRings even for a half, so ring 5 lands on latitude 0.
        const float lat = kPi * 0.5F - kPi * static_cast<float>(r) / kRings;
        // The last column repeats the first position so that u can reach 1 at the seam.
        for (int s = 0; s <= kSegments; ++s) {
            const float lon = 2.0F * kPi * static_cast<float>(s) / kSegments;
            const glm::vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            MeshVertex v;
            v.position = center + n * radius;
            v.normal = n;
            v.uv = {static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings};
            v.color = color;
            mesh_.vertices.push_back(v);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const uint32_t a = first + static_cast<uint32_t>(r * (kSegments + 1) + s);
            const uint32_t b = a + kSegments + 1;
            // Seen from outside, going east then south is counter-clockwise.
            mesh_.indices.insert(mesh_.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
}

// The radius is measured from the model's origin, not its middle. The mesh is moved out, so the
// builder is not for use after this.
MeshData MeshBuilder::Finish(bool double_sided) {
    mesh_.double_sided = double_sided;
    mesh_.radius = 0.0F;
    for (const MeshVertex& v : mesh_.vertices) {
        mesh_.radius = std::max(mesh_.radius, glm::length(v.position));
    }
    return std::move(mesh_);
}

}  // namespace engine
