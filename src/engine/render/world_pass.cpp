// The world pass: cameras by depth, the light, opaque meshes (those in the camera's view), then transparent
// meshes, sprites, lines and particles from back to front, all recorded for the frame's submission.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/byte_hash.h"
#include "engine/render/renderer_state.h"

namespace engine {

namespace {

using platform::Camera;
using platform::LineRenderer;
using platform::MeshRenderer;
using platform::ParticleEmitter;
using platform::SpriteRenderer;

// DrawWorld gathers the enabled components under both scene roots into one SceneLists, advances
// the particles and runs DrawCamera once for each camera. DrawCamera opens a view in the
// recording, records opaque meshes at once and queues the rest as Transparent entries, which it
// sorts before drawing. Meshes go through RecordMesh as a state key plus instance data, while
// halos, sprites, lines and particles all end as quads in AddQuad. Both paths hand on tints
// premultiplied by alpha. The lists borrow their pointers, so the components must stay alive until
// DrawWorld returns.
struct SceneLists {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleEmitter*> emitters;
    platform::Light* light = nullptr;
};

// Appends to `out`, taking Root() before PersistentRoot(). DrawWorld uses the first light found,
// so a light in the scene wins over a persistent one.
template <class T>
void Collect(platform::SceneManager& scenes, std::vector<T*>& out) {
    for (platform::Node* root : {&scenes.Root(), &scenes.PersistentRoot()}) {
        for (T* item : root->GetComponentsInChildren<T>()) {
            if (item->Enabled() && !item->GetNode().IsDestroyed()) {
                out.push_back(item);
            }
        }
    }
}

struct LightSetup {
    glm::vec3 to_light{-0.45F, 0.55F, 0.7F};  // world direction towards the light
    glm::vec3 color{1.0F};                    // times intensity
    float ambient = 0.3F;
};

// Without a light the defaults of LightSetup stand, so a scene with no Light component is still
// lit.
LightSetup LightOf(const platform::Light* light) {
    LightSetup setup;
    if (light == nullptr) {
        // The default direction is about 0.997 long, so it is brought to unit length like the
        // rotated vector below.
        setup.to_light = glm::normalize(setup.to_light);
        return setup;
    }
    const glm::quat rotation = light->GetNode().GetTransform().WorldRotation();
    // A light shines along its node's local -Z; the minus sign turns that into the direction back
    // towards it.
    setup.to_light = -(rotation * glm::vec3(0.0F, 0.0F, -1.0F));
    setup.color = glm::vec3(light->color) * light->intensity;
    setup.ambient = light->ambient;
    return setup;
}

struct View {
    glm::mat4 view{1.0F};
    glm::mat4 proj{1.0F};
    glm::mat4 view_proj{1.0F};
    glm::vec3 position{0.0F};
    glm::vec3 forward{0.0F, 0.0F, -1.0F};
    glm::vec3 right{1.0F, 0.0F, 0.0F};
    glm::vec3 up{0.0F, 1.0F, 0.0F};
};

// Takes only position and rotation from the node, so scaling a camera's node does not zoom it;
// orthographic_size does.
View ViewOf(const Camera& camera, glm::ivec2 viewport_px) {
    const platform::Transform& transform = camera.GetNode().GetTransform();
    View v;
    const glm::quat rotation = transform.WorldRotation();
    v.position = transform.WorldPosition();
    v.forward = rotation * glm::vec3(0.0F, 0.0F, -1.0F);
    v.right = rotation * glm::vec3(1.0F, 0.0F, 0.0F);
    v.up = rotation * glm::vec3(0.0F, 1.0F, 0.0F);
    // The inverse of a rotation and translation: move the camera to the origin first, then undo
    // its rotation. The conjugate equals the inverse only for a unit quaternion.
    v.view = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0F), -v.position);
    // orthographic_size is half the visible height. With 5 and a 1600 x 900 viewport, half_w is 5
    // * 1.778 = 8.89, so the view is 10 units high and about 17.8 wide.
    const float half_h = camera.orthographic_size;
    const float aspect =
        viewport_px.y > 0 ? static_cast<float>(viewport_px.x) / static_cast<float>(viewport_px.y) : 1.0F;
    const float half_w = half_h * aspect;
    v.proj = glm::ortho(-half_w, half_w, -half_h, half_h, camera.near_clip, camera.far_clip);
    v.view_proj = v.proj * v.view;
    return v;
}

// The range test comes before the shift because shifting a 32-bit value by 32 or more, or by a
// negative layer, is undefined. Layer 3 tests bit 8 of the mask; a layer outside 0 to 31 is seen
// by no camera.
bool InMask(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && (camera.culling_mask & (1U << static_cast<unsigned>(layer))) != 0;
}

glm::vec4 MaterialColor(const platform::Material& material) {
    return material.color * material.GetColor("_TintColor", glm::vec4(1.0F));
}

// The planet's atmosphere colour: "_RimColor" when set, else a sky blue leaning to the tint.
glm::vec4 RimColor(const platform::Material& material) {
    // The tint weighs 0.35 in the fallback: a white tint gives (0.6425, 0.805, 1.0) with alpha
    // 0.7.
    const glm::vec3 tint = glm::vec3(MaterialColor(material));
    return material.GetColor("_RimColor",
                             glm::vec4(glm::mix(glm::vec3(0.45F, 0.7F, 1.0F), tint, 0.35F), 0.7F));
}

// Decides whether DrawCamera records a mesh at once or queues it for sorting. The alpha is the
// product of colour and tint, and the 0.999 limit keeps rounding just below 1 from making a solid
// mesh transparent.
bool IsTransparent(const MeshRenderer& mesh) {
    const platform::Material& m = mesh.material;
    if (MaterialColor(m).a < 0.999F || m.shader == "line") {
        return true;
    }
    // Unlit pictures are sprites and backgrounds, usually with see-through parts.
    return m.shader == "unlit" && !m.GetTexture("_MainTex").empty();
}

// The fallback serves only an empty name; any other name goes to the texture store.
const GpuTexture& TextureOr(RendererState& state, std::string_view name, const GpuTexture& fallback) {
    return name.empty() ? fallback : state.textures->GetWhole(name);
}

// Whether a mesh's bounding sphere reaches into the camera's box (the cameras are orthographic).
bool InView(const View& view, const glm::mat4& model, float radius) {
    // An orthographic projection leaves w at 1, so these are already normalized coordinates
    // without a divide. model[3] is the node's position, which means the sphere is taken to be
    // centred on the mesh's origin.
    const glm::vec4 center = view.view_proj * model[3];
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    // The largest axis scale keeps a stretched mesh inside its sphere. The projection's diagonal
    // then turns the radius into normalized units: radius 2 with half_w 8 gives 0.25, so centres
    // up to |x| = 1.25 pass. Testing each axis alone may let a sphere near a corner through, but
    // does not drop a visible one.
    const float r = radius * scale;
    return std::abs(center.x) <= 1.0F + r * std::abs(view.proj[0][0]) &&
           std::abs(center.y) <= 1.0F + r * std::abs(view.proj[1][1]) &&
           std::abs(center.z) <= 1.0F + r * std::abs(view.proj[2][2]);
}

// Splits a renderer into a key (mesh, program, textures, culling) and an instance (matrices, tint,
// texture placement). The key keeps the mesh's address, not a copy.
void RecordMesh(RendererState& state, const MeshRenderer& renderer, const GpuMesh& mesh, bool transparent) {
    const platform::Material& material = renderer.material;
    MeshKey key;
    key.mesh = &mesh;
    if (material.shader == "lit") {
        key.program = ProgramKind::Lit;
    } else if (material.shader == "planet") {
        key.program = ProgramKind::Planet;
    } else {
        key.program = ProgramKind::Unlit;
        // "line" shares the unlit program without a warning. Other unknown names are still drawn,
        // and the message is logged on each call, so once per camera that sees the mesh.
        if (material.shader != "unlit" && material.shader != "line") {
            state.log.Warning("Renderer: unknown shader \"" + material.shader + "\" (material \"" +
                              material.name + "\"); drawn unlit");
        }
    }
    const glm::mat4 model = renderer.GetNode().GetTransform().WorldMatrix();
    MeshInstance instance;
    instance.model = model;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale, where
    // the model matrix itself would tilt them. It is stored column by column.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model)));
    for (int c = 0; c < 3; ++c) {
        instance.normal_matrix[c] = normal_matrix[c];
    }
    const glm::vec4 color = MaterialColor(material);
    instance.tint = {glm::vec3(color) * color.a, color.a};
    instance.uv = {material.texture_scale, material.texture_offset};
    const TextureStore& store = *state.textures;
    if (key.program == ProgramKind::Planet) {
        const std::string_view trees = material.GetTexture("_Trees");
        key.textures[0] = TextureOr(state, material.GetTexture("_Tex1"), store.WhiteTexture()).id;
        key.textures[1] = TextureOr(state, material.GetTexture("_Tex2"), store.WhiteTexture()).id;
        // A missing mask falls back to black while the other planet textures fall back to white.
        // has_trees tells the shader apart the case of no tree texture from a white one.
        key.textures[2] = TextureOr(state, material.GetTexture("_Mask"), store.BlackTexture()).id;
        key.textures[3] = TextureOr(state, trees, store.WhiteTexture()).id;
        key.has_trees = trees.empty() ? 0.0F : 1.0F;
        const glm::vec4 rim = RimColor(material);
        key.rim = glm::vec3(rim) * rim.a;
    } else {
        key.textures[0] = TextureOr(state, material.GetTexture("_MainTex"), store.WhiteTexture()).id;
    }
    // A negative determinant, as from scale (-1, 1, 1), means the transform mirrors the mesh and
    // reverses its triangles' winding. Such a mesh needs the opposite culling value, or its wrong
    // side would be dropped.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0F;
    key.cull = mesh.double_sided ? 0 : (mirrored ? 2 : 1);
    if (transparent) {
        state.recording.AddTransparentMesh(key, instance);
    } else {
        state.recording.AddOpaqueMesh(key, instance);
    }
    ++state.stats.meshes;
}

// The fingerprint group of a thing a camera draws: the same component seen by two cameras is two groups.
uint64_t GroupKey(const void* item, int kind, int camera) {
    ByteHash hash;
    hash.Value(reinterpret_cast<uintptr_t>(item));
    hash.Value(kind);
    hash.Value(camera);
    return hash.Digest();
}

// Distance along the view direction, not straight-line distance: things side by side on a plane
// facing the camera get equal depths. It is negative behind the camera.
float Depth(const View& view, glm::vec3 world) {
    return glm::dot(world - view.position, view.forward);
}

void AddQuad(RendererState& state, const TextureRegion& region, Blend blend, const glm::vec3 (&corners)[4],
             const glm::vec2 (&uvs)[4], glm::vec4 color) {
    // (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5). Callers must pass plain colours, or alpha
    // would be applied twice.
    const glm::vec4 premultiplied{glm::vec3(color) * color.a, color.a};
    QuadVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corners[i], uvs[i], premultiplied};
    }
    state.recording.AddQuad({region.texture, blend, -1}, vertices);
}

// A camera-facing quad centred at `center`, `size` world units wide and high.
void Billboard(RendererState& state, const TextureRegion& region, Blend blend, const View& view,
               glm::vec3 center, glm::vec2 size, float spin, glm::vec4 color) {
    const float c = std::cos(spin);
    const float s = std::sin(spin);
    // Both half axes turn by the same angle and stay perpendicular. Positive spin is
    // counter-clockwise on screen: at 90 degrees r points along view.up and u along minus
    // view.right.
    const glm::vec3 r = (view.right * c + view.up * s) * (size.x * 0.5F);
    const glm::vec3 u = (view.up * c - view.right * s) * (size.y * 0.5F);
    // Top left, top right, bottom right, bottom left. The uvs below use the same order, with v
    // growing downwards.
    const glm::vec3 corners[4] = {center - r + u, center + r + u, center + r - u, center - r - u};
    const glm::vec2 uvs[4] = {region.Uv({0.0F, 0.0F}), region.Uv({1.0F, 0.0F}), region.Uv({1.0F, 1.0F}),
                              region.Uv({0.0F, 1.0F})};
    AddQuad(state, region, blend, corners, uvs, color);
}

// Draws one quad per segment of a strip that faces the camera. Fewer than two points, or points
// that all coincide, draw nothing.
void DrawLine(RendererState& state, const LineRenderer& line, const View& view) {
    const std::vector<glm::vec3>& points = line.positions;
    if (points.size() < 2) {
        return;
    }
    // Distance from the first point to each point, so width and texture follow real length rather
    // than point count.
    std::vector<float> along(points.size(), 0.0F);
    for (size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    }
    const float total = along.back();
    // Guards the divisions by `total` below.
    if (total <= 0.0F) {
        return;
    }
    // The side direction at each point: across the line as the camera sees it, averaged at joints.
    const auto side_of = [&view](glm::vec3 dir) {
        // The cross product vanishes when the line runs straight at the camera, or when a full
        // reversal cancels the two directions at a joint. view.up then stands in, because
        // normalizing a zero vector gives NaN.
        glm::vec3 side = glm::cross(dir, view.forward);
        return glm::length(side) < 1e-6F ? view.up : glm::normalize(side);
    };
    std::vector<glm::vec3> sides(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec3 dir{0.0F};
        if (i + 1 < points.size()) {
            // The tiny offset keeps two equal neighbouring points from normalizing a zero vector;
            // it is too small to matter for segments of ordinary length.
            dir += glm::normalize(points[i + 1] - points[i] + glm::vec3(1e-9F));
        }
        if (i > 0) {
            dir += glm::normalize(points[i] - points[i - 1] + glm::vec3(1e-9F));
        }
        sides[i] = side_of(dir);
    }
    const platform::Material& material = line.material;
    // Lines tile their picture along their length: a texture of its own, which can repeat.
    const TextureRegion texture =
        WholeRegion(TextureOr(state, material.GetTexture("_MainTex"), state.textures->WhiteTexture()));
    const glm::vec4 color = MaterialColor(material);
    const glm::vec2 scale = material.texture_scale;
    const glm::vec2 offset = material.texture_offset;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float t0 = along[i] / total;
        const float t1 = along[i + 1] / total;
        // Halved because the strip extends to both sides of the line. From width 2 to 0, a point a
        // quarter of the way along has width 1.5 and w0 = 0.75.
        const float w0 = glm::mix(line.start_width, line.end_width, t0) * 0.5F;
        const float w1 = glm::mix(line.start_width, line.end_width, t1) * 0.5F;
        // Neighbouring segments use the same side vector and width at their shared point, so the
        // strip has no gaps at joints.
        const glm::vec3 corners[4] = {points[i] + sides[i] * w0, points[i + 1] + sides[i + 1] * w1,
                                      points[i + 1] - sides[i + 1] * w1, points[i] - sides[i] * w0};
        // scale.x counts repeats over the whole line: with 4, a segment from t 0.25 to 0.5 covers
        // u 1 to 2. The next segment starts at the same u, so the picture runs on unbroken.
        const float u0 = t0 * scale.x + offset.x;
        const float u1 = t1 * scale.x + offset.x;
        const float v0 = offset.y;
        const float v1 = scale.y + offset.y;
        const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        AddQuad(state, texture, Blend::Alpha, corners, uvs, color);
    }
}

// Reads the particles that DrawWorld has already stepped this frame, and draws them in stored
// order; only whole emitters are sorted by depth.
void DrawParticles(RendererState& state, const ParticleEmitter& emitter, const View& view) {
    const std::vector<Particle>& particles = state.particles.Of(emitter);
    if (particles.empty()) {
        return;
    }
    const std::string_view picture = emitter.material.GetTexture("_MainTex");
    const TextureRegion& region =
        state.textures->Get(picture.empty() ? std::string_view("fx/glow") : picture);
    const Blend blend = emitter.material.shader == "additive" ? Blend::Additive : Blend::Alpha;
    const glm::vec4 base = emitter.color * MaterialColor(emitter.material);
    for (const Particle& p : particles) {
        const float t = p.age_s / p.lifetime_s;
        // At t = 0.05 this is 0.5 * 0.95 = 0.475; it peaks at 0.9 when t is 0.1 and reaches 0 at
        // the end of life. AddQuad multiplies the colour by alpha, so additive particles fade too.
        const float fade = std::min(1.0F, t * 10.0F) * (1.0F - t);  // quick fade in, slow fade out
        glm::vec4 color = base;
        color.a *= fade;
        Billboard(state, region, blend, view, p.position, glm::vec2(p.size * (1.0F + 0.4F * t)), p.spin,
                  color);
    }
    state.stats.particles += static_cast<int>(particles.size());
}

// A queued draw of one camera. `kind` tells which type `item` really points to, so the two must be
// set together; Mesh and Halo both hold a MeshRenderer and are the only kinds that fill `mesh`.
struct Transparent {
    enum class Kind { Mesh, Halo, Sprite, Line, Particles };
    Kind kind;
    int sorting_order;
    float depth;
    const void* item;
    const GpuMesh* mesh = nullptr;
};

// The soft glow of a planet's atmosphere around its disc.
void DrawHalo(RendererState& state, const MeshRenderer& planet, const GpuMesh& mesh, const View& view) {
    const platform::Transform& transform = planet.GetNode().GetTransform();
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    // The same largest-axis radius as in InView, so the halo stays round on an unevenly scaled
    // planet.
    const float radius = mesh.radius * std::max({scale.x, scale.y, scale.z});
    const glm::vec4 rim = RimColor(planet.material);
    // The halo's solid 70 % sits behind the disc; its fading part shows around the planet.
    Billboard(state, state.textures->Get("fx/halo"), Blend::Additive, view, transform.WorldPosition(),
              glm::vec2(radius * 2.0F / 0.7F * 0.92F), 0.0F, glm::vec4(glm::vec3(rim), rim.a * 0.6F));
}

void DrawCamera(RendererState& state, const Camera& camera, const SceneLists& lists,
                const LightSetup& light) {
    const glm::ivec2 screen = state.drawable;
    const glm::ivec2 min{static_cast<int>(std::lround(camera.viewport.x * static_cast<float>(screen.x))),
                         static_cast<int>(std::lround(camera.viewport.y * static_cast<float>(screen.y)))};
    const glm::ivec2 size{static_cast<int>(std::lround(camera.viewport.z * static_cast<float>(screen.x))),
                          static_cast<int>(std::lround(camera.viewport.w * static_cast<float>(screen.y)))};
    // An empty viewport returns before the camera is counted or opened in the recording.
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    // The running count also serves as this camera's number in GroupKey, so it must go up before
    // anything is recorded.
    ++state.stats.cameras;
    const View view = ViewOf(camera, size);
    CameraView camera_view;
    camera_view.viewport = {min, size};
    camera_view.clear = camera.clear;
    camera_view.background = camera.background;
    camera_view.view_proj = view.view_proj;
    camera_view.light_dir = light.to_light;
    camera_view.light_color = light.color;
    camera_view.ambient = light.ambient;
    camera_view.view_dir = -view.forward;
    state.recording.BeginCamera(camera_view);
    // Filled in the order meshes, sprites, lines, emitters. The sort is stable, so entries with
    // equal sorting order and depth keep that order.
    std::vector<Transparent> transparent;
    for (const MeshRenderer* renderer : lists.meshes) {
        if (!InMask(camera, renderer->layer)) {
            continue;
        }
        const GpuMesh* mesh = state.Mesh(renderer->mesh);
        if (mesh == nullptr) {
            continue;
        }
        const platform::Transform& transform = renderer->GetNode().GetTransform();
        const bool planet = renderer->material.shader == "planet";
        // A planet's halo reaches past its sphere.
        if (!InView(view, transform.WorldMatrix(), mesh->radius * (planet ? 1.4F : 1.0F))) {
            continue;
        }
        const glm::vec3 at = transform.WorldPosition();
        if (planet) {
            // The extra 0.001 makes the halo count as farther away than its own planet, so it
            // sorts before a transparent planet mesh with the same sorting order.
            transparent.push_back(
                {Transparent::Kind::Halo, renderer->sorting_order, Depth(view, at) + 1e-3F, renderer, mesh});
        }
        if (IsTransparent(*renderer)) {
            transparent.push_back(
                {Transparent::Kind::Mesh, renderer->sorting_order, Depth(view, at), renderer, mesh});
        } else {
            // Kind 0 is kept for opaque meshes; queued kinds are passed as their enum value plus
            // 1.
            state.recording.SetGroup(GroupKey(renderer, 0, state.stats.cameras));
            RecordMesh(state, *renderer, *mesh, false);
        }
    }
    for (const SpriteRenderer* sprite : lists.sprites) {
        if (InMask(camera, sprite->layer)) {
            const glm::vec3 at = sprite->GetNode().GetTransform().WorldPosition();
            transparent.push_back(
                {Transparent::Kind::Sprite, sprite->sorting_order, Depth(view, at), sprite});
        }
    }
    for (const LineRenderer* line : lists.lines) {
        // An empty line is skipped because the mean of its points, used as its single depth, would
        // divide by zero.
        if (InMask(camera, line->layer) && !line->positions.empty()) {
            glm::vec3 mid{0.0F};
            for (const glm::vec3& p : line->positions) {
                mid += p;
            }
            mid /= static_cast<float>(line->positions.size());
            transparent.push_back({Transparent::Kind::Line, line->sorting_order, Depth(view, mid), line});
        }
    }
    for (const ParticleEmitter* emitter : lists.emitters) {
        if (InMask(camera, emitter->layer)) {
            const glm::vec3 at = emitter->GetNode().GetTransform().WorldPosition();
            transparent.push_back(
                {Transparent::Kind::Particles, emitter->sorting_order, Depth(view, at), emitter});
        }
    }
    // Lower sorting orders first; within one order, the farthest first.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
        if (a.sorting_order != b.sorting_order) {
            return a.sorting_order < b.sorting_order;
        }
        return a.depth > b.depth;
    });
    for (const Transparent& t : transparent) {
        state.recording.SetGroup(GroupKey(t.item, static_cast<int>(t.kind) + 1, state.stats.cameras));
        switch (t.kind) {
            case Transparent::Kind::Mesh:
                RecordMesh(state, *static_cast<const MeshRenderer*>(t.item), *t.mesh, true);
                break;
            case Transparent::Kind::Halo:
                DrawHalo(state, *static_cast<const MeshRenderer*>(t.item), *t.mesh, view);
                break;
            case Transparent::Kind::Sprite: {
                const auto* sprite = static_cast<const SpriteRenderer*>(t.item);
                const platform::Transform& transform = sprite->GetNode().GetTransform();
                const glm::vec3 scale = transform.LossyScale();
                // A sprite takes position and the x and y scale from its node but not the
                // rotation, so it faces the camera upright.
                Billboard(state, state.textures->Get(sprite->sprite), Blend::Alpha, view,
                          transform.WorldPosition(), sprite->size * glm::vec2(scale.x, scale.y), 0.0F,
                          sprite->color);
                break;
            }
            case Transparent::Kind::Line:
                DrawLine(state, *static_cast<const LineRenderer*>(t.item), view);
                break;
            case Transparent::Kind::Particles:
                DrawParticles(state, *static_cast<const ParticleEmitter*>(t.item), view);
                break;
        }
    }
}

}  // namespace

void DrawWorld(RendererState& state, platform::SceneManager& scenes, float frame_s) {
    SceneLists lists;
    Collect(scenes, lists.cameras);
    Collect(scenes, lists.meshes);
    Collect(scenes, lists.lines);
    Collect(scenes, lists.sprites);
    Collect(scenes, lists.emitters);
    std::vector<platform::Light*> lights;
    Collect(scenes, lights);
    lists.light = lights.empty() ? nullptr : lights.front();
    // Stepped once per frame and before the camera loop, so several cameras show the same particle
    // state and time does not run faster with more of them.
    state.particles.Step(lists.emitters, frame_s);
    const LightSetup light = LightOf(lists.light);
    // Cameras with lower depth are recorded first; equal depths keep the order in which they were
    // collected.
    std::stable_sort(lists.cameras.begin(), lists.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* camera : lists.cameras) {
        DrawCamera(state, *camera, lists, light);
    }
}

}  // namespace engine
