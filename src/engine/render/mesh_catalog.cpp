// The catalogue of built-in meshes: basic shapes, the ten building kinds, seven unit tiers, ships, the
// expedition rocket and asteroids.
#include <charconv>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/mesh_data.h"
#include "engine/render/noise.h"

namespace engine {

namespace {

// Turns a mesh name into vertices: BuildMesh matches fixed names first, then numbered ones, and
// calls the function for that shape. The sphere, quad and ring fill a MeshData by hand, while the
// cube and the models add parts to a MeshBuilder, whose Finish measures the radius. Nothing is
// kept between calls, so each builds its mesh anew. Box and Sphere parts are placed by their
// centre, Cylinder parts by the middle of their bottom, with y up.
constexpr float kPi = 3.14159265F;

// Parts of models: light parts take the building tint best, darker accents stay readable under it.
const glm::vec4 kBody{0.92F, 0.92F, 0.95F, 1.0F};
const glm::vec4 kShade{0.7F, 0.72F, 0.78F, 1.0F};
const glm::vec4 kDark{0.32F, 0.34F, 0.42F, 1.0F};
const glm::vec4 kWindow{0.35F, 0.75F, 1.0F, 1.0F};
const glm::vec4 kRoof{0.85F, 0.42F, 0.32F, 1.0F};
const glm::vec4 kGold{1.0F, 0.8F, 0.3F, 1.0F};
const glm::vec4 kGreen{0.45F, 0.8F, 0.4F, 1.0F};

// A finer sphere than MeshBuilder::Sphere, of diameter 1: 41 rows of 65 vertices, 2665 in all. The
// position is the normal times the radius, so lighting runs smoothly across the triangles.
MeshData UvSphere() {
    constexpr int kSegments = 64;
    constexpr int kRings = 40;
    MeshData mesh;
    for (int r = 0; r <= kRings; ++r) {
        const float v = static_cast<float>(r) / kRings;
        const float lat = kPi * (0.5F - v);
        for (int s = 0; s <= kSegments; ++s) {
            const float u = static_cast<float>(s) / kSegments;
            const float lon = 2.0F * kPi * u;
            const glm::vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            mesh.vertices.push_back({n * 0.5F, n, {u, v}, glm::vec4(1.0F)});
        }
    }
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // A row holds 65 vertices: for r = 1, s = 0, a is 65 and b, straight below it, is 130.
            const auto a = static_cast<uint32_t>(r * (kSegments + 1) + s);
            const uint32_t b = a + kSegments + 1;
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    mesh.radius = 0.5F;
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    const glm::vec3 n{0.0F, 0.0F, 1.0F};
    // Texture rows run top first, so the top edge takes v = 0.
    mesh.vertices = {{{-0.5F, -0.5F, 0.0F}, n, {0.0F, 1.0F}, glm::vec4(1.0F)},
                     {{0.5F, -0.5F, 0.0F}, n, {1.0F, 1.0F}, glm::vec4(1.0F)},
                     {{0.5F, 0.5F, 0.0F}, n, {1.0F, 0.0F}, glm::vec4(1.0F)},
                     {{-0.5F, 0.5F, 0.0F}, n, {0.0F, 0.0F}, glm::vec4(1.0F)}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.double_sided = true;
    mesh.radius = std::sqrt(0.5F);
    return mesh;
}

MeshData Cube() {
    MeshBuilder b;
    b.Box(glm::vec3(0.0F), glm::vec3(1.0F), glm::vec4(1.0F));
    MeshData mesh = b.Finish();
    // Each face shows the whole texture.
    for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
        mesh.vertices[i].uv = {0.0F, 1.0F};
        mesh.vertices[i + 1].uv = {1.0F, 1.0F};
        mesh.vertices[i + 2].uv = {1.0F, 0.0F};
        mesh.vertices[i + 3].uv = {0.0F, 0.0F};
    }
    return mesh;
}

// A flat band between radius 0.4 and 0.5 in the xy plane; u runs round it and v from the outer
// edge to the inner.
MeshData Ring() {
    constexpr int kSegments = 72;
    MeshData mesh;
    const glm::vec3 n{0.0F, 0.0F, 1.0F};
    for (int s = 0; s <= kSegments; ++s) {
        const float u = static_cast<float>(s) / kSegments;
        const glm::vec3 d{std::cos(u * 2.0F * kPi), std::sin(u * 2.0F * kPi), 0.0F};
        mesh.vertices.push_back({d * 0.5F, n, {u, 0.0F}, glm::vec4(1.0F)});
        mesh.vertices.push_back({d * 0.4F, n, {u, 1.0F}, glm::vec4(1.0F)});
    }
    for (int s = 0; s < kSegments; ++s) {
        // Vertices come in outer and inner pairs: a and a + 1 here, a + 2 and a + 3 at the next
        // step. The 73rd pair repeats the first position with u = 1 and closes the band.
        const auto a = static_cast<uint32_t>(s * 2);
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    mesh.double_sided = true;
    mesh.radius = 0.5F;
    return mesh;
}

// Every kind stands on y = 0, so a box on the ground has its centre at half its height. Kind 9 has
// no case of its own and takes the default branch.
MeshData Building(int kind) {
    MeshBuilder b;
    switch (kind) {
        case 0:  // dwelling: a block under a pointed roof
            b.Box({0.0F, 0.25F, 0.0F}, {0.6F, 0.5F, 0.6F}, kBody);
            // Four segments make a pyramid with its base corners on the x and z axes, turned 45
            // degrees against the block.
            b.Cylinder({0.0F, 0.5F, 0.0F}, 0.5F, 0.0F, 0.4F, 4, kRoof);
            // The wall is at z = 0.3; the door spans 0.291 to 0.311, so it stands out and does not
            // flicker against the wall.
            b.Box({0.0F, 0.2F, 0.301F}, {0.16F, 0.28F, 0.02F}, kDark);
            break;
        case 1:  // factory: a wide hall with two chimneys
            b.Box({0.0F, 0.2F, 0.0F}, {0.9F, 0.4F, 0.6F}, kBody);
            b.Box({0.0F, 0.42F, 0.0F}, {0.8F, 0.05F, 0.5F}, kShade);
            b.Cylinder({-0.25F, 0.4F, -0.1F}, 0.08F, 0.07F, 0.5F, 8, kDark);
            b.Cylinder({0.1F, 0.4F, -0.1F}, 0.08F, 0.07F, 0.4F, 8, kDark);
            b.Box({0.0F, 0.2F, 0.301F}, {0.6F, 0.1F, 0.02F}, kWindow);
            break;
        case 2:  // habitat dome on a ring
            b.Cylinder({0.0F, 0.0F, 0.0F}, 0.5F, 0.48F, 0.12F, 16, kShade);
            // Half a sphere is enough, as the open underside rests on the ring's top at 0.12.
            b.Sphere({0.0F, 0.12F, 0.0F}, 0.42F, kWindow, true);
            b.Cylinder({0.0F, 0.5F, 0.0F}, 0.04F, 0.0F, 0.2F, 6, kBody);
            break;
        case 3:  // tower with a spire
            b.Cylinder({0.0F, 0.0F, 0.0F}, 0.3F, 0.22F, 1.0F, 10, kBody);
            b.Cylinder({0.0F, 0.7F, 0.0F}, 0.3F, 0.3F, 0.08F, 10, kWindow);
            b.Cylinder({0.0F, 1.0F, 0.0F}, 0.22F, 0.0F, 0.45F, 10, kRoof);
            break;
        case 4:  // city block: three towers of different heights
            b.Box({-0.22F, 0.55F, -0.15F}, {0.3F, 1.1F, 0.3F}, kBody);
            b.Box({0.2F, 0.35F, -0.1F}, {0.3F, 0.7F, 0.35F}, kShade);
            b.Box({0.0F, 0.25F, 0.25F}, {0.4F, 0.5F, 0.25F}, kBody);
            b.Box({-0.22F, 0.8F, 0.0F}, {0.31F, 0.06F, 0.01F}, kWindow);
            b.Box({0.2F, 0.5F, 0.076F}, {0.31F, 0.06F, 0.01F}, kWindow);
            break;
        case 5:  // radar: a mast with a tilted dish
            b.Cylinder({0.0F, 0.0F, 0.0F}, 0.3F, 0.25F, 0.2F, 8, kShade);
            b.Cylinder({0.0F, 0.2F, 0.0F}, 0.06F, 0.06F, 0.4F, 6, kBody);
            // Widens upwards from a radius of 0.05 to 0.45 and is closed by a flat top.
            b.Cylinder({0.0F, 0.55F, 0.0F}, 0.05F, 0.45F, 0.25F, 14, kBody);
            b.Sphere({0.0F, 0.85F, 0.0F}, 0.06F, kGold);
            break;
        case 6:  // tanks: two silos with domed tops
            b.Cylinder({-0.2F, 0.0F, 0.0F}, 0.2F, 0.2F, 0.6F, 12, kBody);
            // Has the silo's radius and starts at its top, so the half sphere closes on the rim.
            b.Sphere({-0.2F, 0.6F, 0.0F}, 0.2F, kShade, true);
            b.Cylinder({0.22F, 0.0F, 0.1F}, 0.17F, 0.17F, 0.45F, 12, kBody);
            b.Sphere({0.22F, 0.45F, 0.1F}, 0.17F, kShade, true);
            b.Box({0.0F, 0.35F, 0.05F}, {0.3F, 0.06F, 0.06F}, kDark);
            break;
        case 7:  // stepped pyramid
            b.Box({0.0F, 0.1F, 0.0F}, {0.9F, 0.2F, 0.9F}, kBody);
            b.Box({0.0F, 0.3F, 0.0F}, {0.65F, 0.2F, 0.65F}, kShade);
            b.Box({0.0F, 0.5F, 0.0F}, {0.4F, 0.2F, 0.4F}, kBody);
            b.Cylinder({0.0F, 0.6F, 0.0F}, 0.2F, 0.0F, 0.3F, 4, kGold);
            break;
        case 8:  // beacon: a thin spire with floating orbs
            b.Cylinder({0.0F, 0.0F, 0.0F}, 0.28F, 0.1F, 0.3F, 6, kShade);
            b.Cylinder({0.0F, 0.3F, 0.0F}, 0.08F, 0.0F, 1.1F, 6, kBody);
            // Both orbs sit on the spire's axis and are thicker than it at their height, where its
            // radius is about 0.05 here, so it passes through them.
            b.Sphere({0.0F, 0.75F, 0.0F}, 0.1F, kWindow);
            b.Sphere({0.0F, 1.1F, 0.0F}, 0.07F, kGold);
            break;
        default:  // power plant: a cooling tower beside a block
            b.Cylinder({-0.15F, 0.0F, 0.0F}, 0.35F, 0.22F, 0.7F, 14, kBody);
            // Starts at the lower part's top radius, 0.22, and flares to 0.26, which gives the
            // tower its narrow waist.
            b.Cylinder({-0.15F, 0.7F, 0.0F}, 0.22F, 0.26F, 0.15F, 14, kShade);
            b.Box({0.3F, 0.2F, 0.1F}, {0.35F, 0.4F, 0.4F}, kShade);
            b.Box({0.3F, 0.2F, 0.301F}, {0.2F, 0.08F, 0.01F}, kWindow);
            break;
    }
    return b.Finish();
}

// Where a unit has a front, it faces negative z, as the ships do, and new parts should keep to
// that. Tier 6 takes the default branch.
MeshData Unit(int tier) {
    MeshBuilder b;
    switch (tier) {
        case 0:  // soldier
            b.Cylinder({0.0F, 0.0F, 0.0F}, 0.16F, 0.18F, 0.55F, 8, kGreen);
            b.Sphere({0.0F, 0.68F, 0.0F}, 0.13F, kBody);
            break;
        case 1:  // marine with a helmet
            b.Cylinder({0.0F, 0.0F, 0.0F}, 0.18F, 0.2F, 0.6F, 8, kShade);
            b.Sphere({0.0F, 0.72F, 0.0F}, 0.14F, kBody);
            b.Sphere({0.0F, 0.76F, 0.0F}, 0.16F, kDark, true);
            break;
        case 2:  // heavy trooper: broad body and arms
            b.Box({0.0F, 0.35F, 0.0F}, {0.45F, 0.5F, 0.3F}, kShade);
            b.Box({-0.3F, 0.35F, 0.0F}, {0.14F, 0.45F, 0.16F}, kBody);
            b.Box({0.3F, 0.35F, 0.0F}, {0.14F, 0.45F, 0.16F}, kBody);
            b.Box({0.0F, 0.72F, 0.0F}, {0.22F, 0.2F, 0.22F}, kBody);
            break;
        case 3:  // tank
            b.Box({0.0F, 0.15F, 0.0F}, {0.6F, 0.22F, 0.9F}, kShade);
            b.Box({-0.34F, 0.1F, 0.0F}, {0.12F, 0.2F, 0.95F}, kDark);
            b.Box({0.34F, 0.1F, 0.0F}, {0.12F, 0.2F, 0.95F}, kDark);
            b.Cylinder({0.0F, 0.26F, 0.0F}, 0.22F, 0.18F, 0.18F, 10, kBody);
            // The barrel starts inside the turret and ends at z = -0.6, 0.15 beyond the hull's
            // front at -0.45.
            b.CylinderAlongZ({0.0F, 0.36F, 0.0F}, 0.04F, 0.04F, 0.6F, 6, kBody);
            break;
        case 4:  // walker: body on four legs
            b.Box({0.0F, 0.6F, 0.0F}, {0.55F, 0.25F, 0.55F}, kShade);
            for (float x : {-0.22F, 0.22F}) {
                for (float z : {-0.22F, 0.22F}) {
                    b.Box({x, 0.25F, z}, {0.08F, 0.5F, 0.08F}, kDark);
                }
            }
            b.Box({0.0F, 0.6F, -0.3F}, {0.2F, 0.08F, 0.1F}, kWindow);
            break;
        case 5:  // hover drone
            b.Sphere({0.0F, 0.5F, 0.0F}, 0.22F, kBody);
            b.Cylinder({0.0F, 0.45F, 0.0F}, 0.45F, 0.45F, 0.06F, 16, kShade);
            b.Sphere({0.0F, 0.55F, -0.18F}, 0.07F, kWindow);
            break;
        default:  // titan: a tall armoured figure
            b.Box({0.0F, 0.3F, 0.0F}, {0.35F, 0.6F, 0.25F}, kDark);
            b.Box({0.0F, 0.75F, 0.0F}, {0.55F, 0.35F, 0.35F}, kShade);
            b.Box({0.0F, 1.0F, 0.0F}, {0.2F, 0.16F, 0.2F}, kBody);
            b.Box({0.0F, 1.0F, -0.11F}, {0.16F, 0.05F, 0.01F}, kWindow);
            break;
    }
    return b.Finish();
}

MeshData Ship() {
    MeshBuilder b;
    b.CylinderAlongZ({0.0F, 0.0F, 0.45F}, 0.15F, 0.0F, 1.0F, 8, kBody);
    // The wing is one sheet added twice, so it shows from both sides even when back faces are
    // culled: with `inside` below it this copy faces up, and the next, with `inside` above, faces
    // down.
    b.Face({{-0.5F, 0.0F, 0.4F}, {0.5F, 0.0F, 0.4F}, {0.0F, 0.0F, -0.2F}}, {0.0F, -1.0F, 0.0F}, kShade);
    b.Face({{-0.5F, 0.0F, 0.4F}, {0.5F, 0.0F, 0.4F}, {0.0F, 0.0F, -0.2F}}, {0.0F, 1.0F, 0.0F}, kShade);
    b.Sphere({0.0F, 0.1F, -0.1F}, 0.08F, kWindow);
    b.CylinderAlongZ({0.0F, 0.0F, 0.55F}, 0.1F, 0.12F, 0.1F, 8, kGold);
    return b.Finish();
}

MeshData Cruiser() {
    MeshBuilder b;
    b.Box({0.0F, 0.0F, 0.0F}, {0.5F, 0.25F, 1.3F}, kBody);
    b.CylinderAlongZ({0.0F, 0.0F, -0.65F}, 0.2F, 0.0F, 0.4F, 4, kShade);
    b.Box({0.0F, 0.2F, 0.25F}, {0.28F, 0.18F, 0.4F}, kShade);
    b.Box({0.0F, 0.22F, 0.04F}, {0.2F, 0.06F, 0.02F}, kWindow);
    b.Box({-0.4F, 0.0F, 0.3F}, {0.3F, 0.06F, 0.6F}, kShade);
    b.Box({0.4F, 0.0F, 0.3F}, {0.3F, 0.06F, 0.6F}, kShade);
    for (float x : {-0.15F, 0.15F}) {
        // Runs from 0.75 to 0.63, so the front end is sunk 0.02 into the hull.
        b.CylinderAlongZ({x, 0.0F, 0.75F}, 0.1F, 0.1F, 0.12F, 8, kGold);
    }
    return b.Finish();
}

MeshData Rocket() {
    MeshBuilder b;
    b.CylinderAlongZ({0.0F, 0.0F, 0.5F}, 0.16F, 0.16F, 0.7F, 12, kBody);
    b.CylinderAlongZ({0.0F, 0.0F, -0.2F}, 0.16F, 0.0F, 0.35F, 12, kRoof);
    b.Sphere({0.0F, 0.17F, 0.0F}, 0.05F, kWindow);
    for (int i = 0; i < 3; ++i) {
        const float a = 2.0F * kPi * static_cast<float>(i) / 3.0F;
        const glm::vec3 d{std::cos(a), std::sin(a), 0.0F};
        // Each fin is one sheet in the plane of d and z, added twice. For i = 0, d is +x and the
        // inside point moves 0.1 along +y, so this copy faces -y; the next one faces +y.
        b.Face({d * 0.15F + glm::vec3(0, 0, 0.5F), d * 0.15F + glm::vec3(0, 0, 0.2F),
                d * 0.35F + glm::vec3(0, 0, 0.55F)},
               d * 0.15F + glm::vec3(0.0F, 0.0F, 0.4F) + glm::vec3(-d.y, d.x, 0.0F) * 0.1F, kRoof);
        b.Face({d * 0.15F + glm::vec3(0, 0, 0.5F), d * 0.15F + glm::vec3(0, 0, 0.2F),
                d * 0.35F + glm::vec3(0, 0, 0.55F)},
               d * 0.15F + glm::vec3(0.0F, 0.0F, 0.4F) - glm::vec3(-d.y, d.x, 0.0F) * 0.1F, kRoof);
    }
    b.CylinderAlongZ({0.0F, 0.0F, 0.58F}, 0.1F, 0.14F, 0.08F, 10, kDark);
    return b.Finish();
}

// A lumpy rock: a subdivided octahedron pushed in and out by noise, flat shaded.
MeshData Asteroid() {
    // A fixed seed gives the same rock at each build.
    const GradientNoise noise(1234U);
    // The result depends on direction alone, so a corner shared by neighbouring faces moves to the
    // same place and no cracks open.
    const auto push = [&noise](glm::vec3 p) {
        p = glm::normalize(p);
        return p * (0.42F + 0.1F * noise.Fbm(p * 1.7F, 3));
    };
    std::vector<std::array<glm::vec3, 3>> faces;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int sx : {0, 1}) {
        for (int sy : {2, 3}) {
            for (int sz : {4, 5}) {
                faces.push_back({axes[sx], axes[sy], axes[sz]});
            }
        }
    }
    // Each pass splits a face into four: 8 become 32, 128, then 512. Midpoints are pushed back to
    // unit length so the shape rounds towards a sphere.
    for (int level = 0; level < 3; ++level) {
        std::vector<std::array<glm::vec3, 3>> finer;
        for (const auto& f : faces) {
            const glm::vec3 ab = glm::normalize(f[0] + f[1]);
            const glm::vec3 bc = glm::normalize(f[1] + f[2]);
            const glm::vec3 ca = glm::normalize(f[2] + f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({ab, f[1], bc});
            finer.push_back({ca, bc, f[2]});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    MeshBuilder b;
    const glm::vec4 rock{0.62F, 0.55F, 0.5F, 1.0F};
    for (const auto& f : faces) {
        const glm::vec3 a = push(f[0]);
        const glm::vec3 c = push(f[1]);
        const glm::vec3 d = push(f[2]);
        const float shade = 0.85F + 0.15F * noise.Sample((a + c + d) * 4.0F);
        // Neighbouring octants wind in opposite directions, so Face turns each triangle outwards
        // from the origin; that needs the origin to stay within the rock.
        b.Face({a, c, d}, glm::vec3(0.0F), glm::vec4(glm::vec3(rock) * shade, 1.0F));
    }
    return b.Finish();
}

// The whole rest must be a number: "building/3" gives 3, while "building/", "building/3x" and a
// number too big for int give -1. A minus sign is accepted, so callers must check the range.
int IndexAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return -1;
    }
    const std::string_view digits = name.substr(prefix.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? index : -1;
}

}  // namespace

std::optional<MeshData> BuildMesh(std::string_view name) {
    if (name == "sphere") {
        return UvSphere();
    }
    if (name == "quad") {
        return Quad();
    }
    if (name == "cube") {
        return Cube();
    }
    if (name == "ring") {
        return Ring();
    }
    if (name == "ship") {
        return Ship();
    }
    if (name == "cruiser") {
        return Cruiser();
    }
    if (name == "rocket") {
        return Rocket();
    }
    if (name == "asteroid") {
        return Asteroid();
    }
    // The upper bound matters because Building and Unit would turn any larger number into their
    // last model.
    if (const int kind = IndexAfter(name, "building/"); kind >= 0 && kind < 10) {
        return Building(kind);
    }
    if (const int tier = IndexAfter(name, "unit/"); tier >= 0 && tier < 7) {
        return Unit(tier);
    }
    return std::nullopt;
}

}  // namespace engine
