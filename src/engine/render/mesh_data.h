// Meshes in memory, the builder the procedural shapes are made with, and the catalogue of mesh names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0F};
    glm::vec3 normal{0.0F, 1.0F, 0.0F};
    glm::vec2 uv{0.0F};
    glm::vec4 color{1.0F};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    bool double_sided = false;      // flat shapes seen from both sides
    float radius = 0.0F;            // farthest vertex from the origin (sorting, halos)
};

// Adds primitives to a mesh. Faces of the convex primitives are turned to face away from their own centre,
// so callers need not care about vertex order.
class MeshBuilder {
  public:
    // A flat face (3 or 4 corners in order around it) facing away from `inside`.
    void Face(std::initializer_list<glm::vec3> corners, glm::vec3 inside, glm::vec4 color);
    void Box(glm::vec3 center, glm::vec3 size, glm::vec4 color);
    // A frustum standing on `base` along +y (cone with top_radius 0); flat sides with `segments` faces.
    void Cylinder(glm::vec3 base, float radius, float top_radius, float height, int segments,
                  glm::vec4 color);
    // A smooth sphere (or the upper half with `upper_half`).
    void Sphere(glm::vec3 center, float radius, glm::vec4 color, bool upper_half = false);
    // The same primitives pointing along -z instead of +y (noses of ships).
    void CylinderAlongZ(glm::vec3 back, float radius, float front_radius, float length, int segments,
                        glm::vec4 color);

    MeshData Finish(bool double_sided = false);

  private:
    MeshData mesh_;
};

// The catalogue: "sphere" (radius 0.5, equirectangular texture coordinates), "quad" (1 x 1 in the x-y plane,
// facing +z), "cube" (1 x 1 x 1), "ring" (x-y plane, radii 0.4 to 0.5), "building/0".."building/9" and
// "unit/0".."unit/6" (standing on y = 0, about one unit tall, up +y), "ship", "cruiser", "rocket" (nose
// along -z, the forward axis) and "asteroid". None for an unknown name.
std::optional<MeshData> BuildMesh(std::string_view name);

}  // namespace engine
