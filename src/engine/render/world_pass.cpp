// The world pass: cameras by depth, the light, opaque meshes, then transparent meshes, sprites, lines and
// particles from back to front.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/renderer_state.h"

namespace engine {

namespace {

using platform::Camera;
using platform::LineRenderer;
using platform::MeshRenderer;
using platform::ParticleEmitter;
using platform::SpriteRenderer;

struct SceneLists {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleEmitter*> emitters;
    platform::Light* light = nullptr;
};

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

LightSetup LightOf(const platform::Light* light) {
    LightSetup setup;
    if (light == nullptr) {
        setup.to_light = glm::normalize(setup.to_light);
        return setup;
    }
    const glm::quat rotation = light->GetNode().GetTransform().WorldRotation();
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

View ViewOf(const Camera& camera, glm::ivec2 viewport_px) {
    const platform::Transform& transform = camera.GetNode().GetTransform();
    View v;
    const glm::quat rotation = transform.WorldRotation();
    v.position = transform.WorldPosition();
    v.forward = rotation * glm::vec3(0.0F, 0.0F, -1.0F);
    v.right = rotation * glm::vec3(1.0F, 0.0F, 0.0F);
    v.up = rotation * glm::vec3(0.0F, 1.0F, 0.0F);
    v.view = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0F), -v.position);
    const float half_h = camera.orthographic_size;
    const float aspect =
        viewport_px.y > 0 ? static_cast<float>(viewport_px.x) / static_cast<float>(viewport_px.y) : 1.0F;
    const float half_w = half_h * aspect;
    v.proj = glm::ortho(-half_w, half_w, -half_h, half_h, camera.near_clip, camera.far_clip);
    v.view_proj = v.proj * v.view;
    return v;
}

bool InMask(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && (camera.culling_mask & (1U << static_cast<unsigned>(layer))) != 0;
}

glm::vec4 MaterialColor(const platform::Material& material) {
    return material.color * material.GetColor("_TintColor", glm::vec4(1.0F));
}

// The planet's atmosphere colour: "_RimColor" when set, else a sky blue leaning to the tint.
glm::vec4 RimColor(const platform::Material& material) {
    const glm::vec3 tint = glm::vec3(MaterialColor(material));
    return material.GetColor("_RimColor",
                             glm::vec4(glm::mix(glm::vec3(0.45F, 0.7F, 1.0F), tint, 0.35F), 0.7F));
}

bool IsTransparent(const MeshRenderer& mesh) {
    const platform::Material& m = mesh.material;
    if (MaterialColor(m).a < 0.999F || m.shader == "line") {
        return true;
    }
    // Unlit pictures are sprites and backgrounds, usually with see-through parts.
    return m.shader == "unlit" && !m.GetTexture("_MainTex").empty();
}

const GpuTexture& TextureOr(RendererState& state, std::string_view name, const GpuTexture& fallback) {
    return name.empty() ? fallback : state.textures->Get(name);
}

void Bind(int unit, const GpuTexture& texture) {
    GlApi& gl = Gl();
    gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl.BindTexture(GL_TEXTURE_2D, texture.id);
}

void DrawMesh(RendererState& state, const MeshRenderer& renderer, const GpuMesh& mesh, const View& view,
              const LightSetup& light) {
    GlApi& gl = Gl();
    const platform::Material& material = renderer.material;
    const ShaderProgram* program = &state.programs.unlit;
    if (material.shader == "lit") {
        program = &state.programs.lit;
    } else if (material.shader == "planet") {
        program = &state.programs.planet;
    } else if (material.shader != "unlit" && material.shader != "line") {
        state.log.Warning("Renderer: unknown shader \"" + material.shader + "\" (material \"" +
                          material.name + "\"); drawn unlit");
    }
    const glm::mat4 model = renderer.GetNode().GetTransform().WorldMatrix();
    const glm::mat4 mvp = view.view_proj * model;
    const glm::mat4 normal_mat = glm::transpose(glm::inverse(model));
    const glm::vec4 color = MaterialColor(material);
    const glm::vec4 premultiplied{glm::vec3(color) * color.a, color.a};
    gl.UseProgram(program->id);
    gl.UniformMatrix4fv(program->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    gl.UniformMatrix4fv(program->normal_mat, 1, GL_FALSE, glm::value_ptr(normal_mat));
    gl.Uniform4f(program->color, premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a);
    gl.Uniform2f(program->uv_scale, material.texture_scale.x, material.texture_scale.y);
    gl.Uniform2f(program->uv_offset, material.texture_offset.x, material.texture_offset.y);
    gl.Uniform3f(program->light_dir, light.to_light.x, light.to_light.y, light.to_light.z);
    gl.Uniform3f(program->light_color, light.color.r, light.color.g, light.color.b);
    gl.Uniform1f(program->ambient, light.ambient);
    gl.Uniform3f(program->view_dir, -view.forward.x, -view.forward.y, -view.forward.z);
    const TextureStore& store = *state.textures;
    // Every texture is looked up before any is bound: making a texture binds it on the active unit.
    if (program == &state.programs.planet) {
        const std::string_view trees = material.GetTexture("_Trees");
        const GpuTexture* units[4] = {&TextureOr(state, material.GetTexture("_Tex1"), store.White()),
                                      &TextureOr(state, material.GetTexture("_Tex2"), store.White()),
                                      &TextureOr(state, material.GetTexture("_Mask"), store.Black()),
                                      &TextureOr(state, trees, store.White())};
        for (int unit = 0; unit < 4; ++unit) {
            Bind(unit, *units[unit]);
        }
        gl.Uniform1f(program->has_trees, trees.empty() ? 0.0F : 1.0F);
        const glm::vec4 rim = RimColor(material);
        gl.Uniform3f(program->rim_color, rim.r * rim.a, rim.g * rim.a, rim.b * rim.a);
    } else {
        Bind(0, TextureOr(state, material.GetTexture("_MainTex"), store.White()));
    }
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0F;
    if (mesh.double_sided) {
        gl.Disable(GL_CULL_FACE);
    } else {
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.FrontFace(mirrored ? GL_CW : GL_CCW);
    }
    gl.BindVertexArray(mesh.vao);
    gl.DrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
    gl.BindVertexArray(0);
    ++state.stats.meshes;
}

float Depth(const View& view, glm::vec3 world) {
    return glm::dot(world - view.position, view.forward);
}

// A camera-facing quad centred at `center`, `size` world units wide and high.
void Billboard(QuadBatch& batch, const View& view, glm::vec3 center, glm::vec2 size, float spin,
               glm::vec4 color) {
    const float c = std::cos(spin);
    const float s = std::sin(spin);
    const glm::vec3 r = (view.right * c + view.up * s) * (size.x * 0.5F);
    const glm::vec3 u = (view.up * c - view.right * s) * (size.y * 0.5F);
    const glm::vec3 corners[4] = {center - r + u, center + r + u, center + r - u, center - r - u};
    const glm::vec2 uvs[4] = {{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}};
    batch.Quad(corners, uvs, color);
}

void DrawLine(RendererState& state, const LineRenderer& line, const View& view) {
    const std::vector<glm::vec3>& points = line.positions;
    if (points.size() < 2) {
        return;
    }
    std::vector<float> along(points.size(), 0.0F);
    for (size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    }
    const float total = along.back();
    if (total <= 0.0F) {
        return;
    }
    // The side direction at each point: across the line as the camera sees it, averaged at joints.
    const auto side_of = [&view](glm::vec3 dir) {
        glm::vec3 side = glm::cross(dir, view.forward);
        return glm::length(side) < 1e-6F ? view.up : glm::normalize(side);
    };
    std::vector<glm::vec3> sides(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec3 dir{0.0F};
        if (i + 1 < points.size()) {
            dir += glm::normalize(points[i + 1] - points[i] + glm::vec3(1e-9F));
        }
        if (i > 0) {
            dir += glm::normalize(points[i] - points[i - 1] + glm::vec3(1e-9F));
        }
        sides[i] = side_of(dir);
    }
    const platform::Material& material = line.material;
    const GpuTexture& texture = TextureOr(state, material.GetTexture("_MainTex"), state.textures->White());
    state.batch.SetTexture(texture.id);
    state.batch.SetBlend(Blend::Alpha);
    const glm::vec4 color = MaterialColor(material);
    const glm::vec2 scale = material.texture_scale;
    const glm::vec2 offset = material.texture_offset;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float t0 = along[i] / total;
        const float t1 = along[i + 1] / total;
        const float w0 = glm::mix(line.start_width, line.end_width, t0) * 0.5F;
        const float w1 = glm::mix(line.start_width, line.end_width, t1) * 0.5F;
        const glm::vec3 corners[4] = {points[i] + sides[i] * w0, points[i + 1] + sides[i + 1] * w1,
                                      points[i + 1] - sides[i + 1] * w1, points[i] - sides[i] * w0};
        const float u0 = t0 * scale.x + offset.x;
        const float u1 = t1 * scale.x + offset.x;
        const float v0 = offset.y;
        const float v1 = scale.y + offset.y;
        const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        state.batch.Quad(corners, uvs, color);
    }
}

void DrawParticles(RendererState& state, const ParticleEmitter& emitter, const View& view) {
    const std::vector<Particle>& particles = state.particles.Of(emitter);
    if (particles.empty()) {
        return;
    }
    const std::string_view picture = emitter.material.GetTexture("_MainTex");
    const GpuTexture& texture =
        picture.empty() ? state.textures->Get("fx/glow") : state.textures->Get(picture);
    state.batch.SetTexture(texture.id);
    state.batch.SetBlend(emitter.material.shader == "additive" ? Blend::Additive : Blend::Alpha);
    const glm::vec4 base = emitter.color * MaterialColor(emitter.material);
    for (const Particle& p : particles) {
        const float t = p.age_s / p.lifetime_s;
        const float fade = std::min(1.0F, t * 10.0F) * (1.0F - t);  // quick fade in, slow fade out
        glm::vec4 color = base;
        color.a *= fade;
        Billboard(state.batch, view, p.position, glm::vec2(p.size * (1.0F + 0.4F * t)), p.spin, color);
    }
    state.stats.particles += static_cast<int>(particles.size());
}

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
    const float radius = mesh.radius * std::max({scale.x, scale.y, scale.z});
    const glm::vec4 rim = RimColor(planet.material);
    state.batch.SetTexture(state.textures->Get("fx/halo").id);
    state.batch.SetBlend(Blend::Additive);
    // The halo's solid 70 % sits behind the disc; its fading part shows around the planet.
    Billboard(state.batch, view, transform.WorldPosition(), glm::vec2(radius * 2.0F / 0.7F * 0.92F), 0.0F,
              glm::vec4(glm::vec3(rim), rim.a * 0.6F));
}

void DrawCamera(RendererState& state, const Camera& camera, const SceneLists& lists,
                const LightSetup& light) {
    GlApi& gl = Gl();
    const glm::ivec2 screen = state.drawable;
    const glm::ivec2 min{static_cast<int>(std::lround(camera.viewport.x * static_cast<float>(screen.x))),
                         static_cast<int>(std::lround(camera.viewport.y * static_cast<float>(screen.y)))};
    const glm::ivec2 size{static_cast<int>(std::lround(camera.viewport.z * static_cast<float>(screen.x))),
                          static_cast<int>(std::lround(camera.viewport.w * static_cast<float>(screen.y)))};
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    ++state.stats.cameras;
    gl.Viewport(min.x, min.y, size.x, size.y);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(min.x, min.y, size.x, size.y);
    gl.DepthMask(GL_TRUE);
    if (camera.clear == Camera::Clear::SolidColor) {
        const glm::vec4 bg = camera.background;
        gl.ClearColor(bg.r, bg.g, bg.b, bg.a);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == Camera::Clear::DepthOnly) {
        gl.Clear(GL_DEPTH_BUFFER_BIT);
    }
    const View view = ViewOf(camera, size);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Disable(GL_BLEND);
    std::vector<Transparent> transparent;
    for (const MeshRenderer* renderer : lists.meshes) {
        if (!InMask(camera, renderer->layer)) {
            continue;
        }
        const GpuMesh* mesh = state.Mesh(renderer->mesh);
        if (mesh == nullptr) {
            continue;
        }
        const glm::vec3 at = renderer->GetNode().GetTransform().WorldPosition();
        if (renderer->material.shader == "planet") {
            transparent.push_back(
                {Transparent::Kind::Halo, renderer->sorting_order, Depth(view, at) + 1e-3F, renderer, mesh});
        }
        if (IsTransparent(*renderer)) {
            transparent.push_back(
                {Transparent::Kind::Mesh, renderer->sorting_order, Depth(view, at), renderer, mesh});
        } else {
            DrawMesh(state, *renderer, *mesh, view, light);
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
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    QuadBatch& batch = state.batch;
    batch.Begin(view.view_proj);
    for (const Transparent& t : transparent) {
        switch (t.kind) {
            case Transparent::Kind::Mesh:
                batch.Flush();
                gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                DrawMesh(state, *static_cast<const MeshRenderer*>(t.item), *t.mesh, view, light);
                gl.Disable(GL_CULL_FACE);
                break;
            case Transparent::Kind::Halo:
                DrawHalo(state, *static_cast<const MeshRenderer*>(t.item), *t.mesh, view);
                break;
            case Transparent::Kind::Sprite: {
                const auto* sprite = static_cast<const SpriteRenderer*>(t.item);
                const platform::Transform& transform = sprite->GetNode().GetTransform();
                const glm::vec3 scale = transform.LossyScale();
                batch.SetTexture(state.textures->Get(sprite->sprite).id);
                batch.SetBlend(Blend::Alpha);
                Billboard(batch, view, transform.WorldPosition(), sprite->size * glm::vec2(scale.x, scale.y),
                          0.0F, sprite->color);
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
    batch.Flush();
    gl.DepthMask(GL_TRUE);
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
    state.particles.Step(lists.emitters, frame_s);
    const LightSetup light = LightOf(lists.light);
    std::stable_sort(lists.cameras.begin(), lists.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* camera : lists.cameras) {
        DrawCamera(state, *camera, lists, light);
    }
    GlApi& gl = Gl();
    gl.Viewport(0, 0, state.drawable.x, state.drawable.y);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
}

}  // namespace engine
