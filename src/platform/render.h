// What the renderer draws, as scene components: cameras, lights, meshes with materials, lines, particles,
// sprites, and the sphere colliders taps are tested against. Plain data; the engine's renderer reads it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene.h"

namespace platform {

using RenderColor = glm::vec4;  // RGBA, channels 0..1

// Surface description shared by meshes, lines and particles. Texture and colour slots are named
// ("_MainTex", "_Tex1", "_Tex2", "_Mask", "_TintColor"); texture values are texture names the renderer
// resolves (asset files, generated textures, sprite names). Copied by value: a renderer owns its own copy.
struct Material {
    std::string name;              // e.g. "Worldmap/Mat/lineRouteMy_mt" (for logs and lookups)
    std::string shader = "unlit";  // "unlit", "lit", "planet" (Tex1/Tex2 blended by Mask, tinted), "line"
    RenderColor color{1.0F};       // main colour, multiplied into the result
    std::map<std::string, std::string, std::less<>> textures;
    std::map<std::string, RenderColor, std::less<>> colors;
    glm::vec2 texture_scale{1.0F};   // tiling of the main texture
    glm::vec2 texture_offset{0.0F};  // offset of the main texture (scrolling lines)

    void SetTexture(std::string_view slot, std::string texture) {
        textures[std::string(slot)] = std::move(texture);
    }
    // Empty when the slot is not set.
    std::string_view GetTexture(std::string_view slot) const {
        auto it = textures.find(slot);
        return it == textures.end() ? std::string_view{} : std::string_view(it->second);
    }
    void SetColor(std::string_view slot, RenderColor value) { colors[std::string(slot)] = value; }
    RenderColor GetColor(std::string_view slot, RenderColor fallback = RenderColor{1.0F}) const {
        auto it = colors.find(slot);
        return it == colors.end() ? fallback : it->second;
    }
};

// Common fields of everything drawn in the world. A renderer is drawn when its component is enabled and its
// node active; cameras draw the renderers whose layer bit is in their culling mask.
class Renderer {
  public:
    int layer = 0;          // 0..31
    int sorting_order = 0;  // among transparent things, higher is drawn later
    bool cast_shadows = false;

  protected:
    Renderer() = default;
    ~Renderer() = default;
};

// An orthographic camera looking along its node's forward axis (-z of its rotation; +y is up).
class Camera : public ComponentOf<Camera> {
  public:
    enum class Clear { SolidColor, DepthOnly, Nothing };

    float orthographic_size = 10.0F;  // half the visible height, world units
    float near_clip = 0.1F;
    float far_clip = 1000.0F;
    Clear clear = Clear::SolidColor;
    RenderColor background{0.0F, 0.0F, 0.0F, 1.0F};
    int depth = 0;                   // cameras draw in increasing depth
    uint32_t culling_mask = ~0U;     // layers drawn
    glm::vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen (y from the bottom)
};

// A directional light shining along its node's forward axis.
class Light : public ComponentOf<Light> {
  public:
    RenderColor color{1.0F};
    float intensity = 1.0F;
    float ambient = 0.25F;  // share of light everywhere
    bool shadows = false;
};

// A mesh by name, with its material. Mesh names are the renderer's catalogue of built-in and generated shapes
// ("sphere", "quad", "cube", "ring", and the game's "building/<kind>", "unit/<tier>", "ship", "rocket",
// "asteroid"); an unknown name draws nothing and is logged once.
class MeshRenderer : public ComponentOf<MeshRenderer>, public Renderer {
  public:
    std::string mesh;
    Material material;
};

// A line through `positions` (world space), its width going from start to end. The material's texture
// repeats along the line by its tiling and moves by its offset.
class LineRenderer : public ComponentOf<LineRenderer>, public Renderer {
  public:
    std::vector<glm::vec3> positions;
    float start_width = 0.2F;  // world units
    float end_width = 0.2F;
    Material material;
};

// A flat picture in the world facing the camera, `size` world units wide and high.
class SpriteRenderer : public ComponentOf<SpriteRenderer>, public Renderer {
  public:
    std::string sprite;
    RenderColor color{1.0F};
    glm::vec2 size{1.0F};
};

// Emits sprites from its node at `emission_rate` per second while playing; they drift out at `start_speed`,
// fade over `lifetime`. The renderer runs the particles itself from the frame time.
class ParticleEmitter : public ComponentOf<ParticleEmitter>, public Renderer {
  public:
    bool playing = true;
    float emission_rate = 10.0F;  // particles per second
    float lifetime = 1.0F;        // seconds
    float start_speed = 1.0F;     // world units per second
    float start_size = 0.2F;      // world units
    float shape_radius = 0.0F;    // particles start within this radius
    int max_particles = 200;
    RenderColor color{1.0F};
    Material material;  // main texture: the particle picture
    // Emits `count` at once (bursts).
    void Emit(int count) { pending_bursts += count; }
    int pending_bursts = 0;  // emitted by the renderer on the next frame
};

// A sphere taps are tested against (world space: centre and radius scaled with the node).
class SphereCollider : public ComponentOf<SphereCollider> {
  public:
    glm::vec3 center{0.0F};
    float radius = 0.5F;
};

// A ray in world space.
struct Ray {
    glm::vec3 origin{0.0F};
    glm::vec3 direction{0.0F, 0.0F, -1.0F};  // unit length
};

// The ray through a screen point (pixels, y down) of an orthographic camera on a screen of `screen_size`.
Ray ScreenPointToRay(const Camera& camera, glm::vec2 screen_point, glm::vec2 screen_size);
// Where a world point lands on the screen (pixels, y down); z is the distance along the view direction.
glm::vec3 WorldToScreenPoint(const Camera& camera, glm::vec3 world, glm::vec2 screen_size);

struct RaycastHit {
    SphereCollider* collider = nullptr;
    float distance = 0.0F;
    glm::vec3 point{0.0F};
};
// The nearest enabled sphere collider on an active node under `root` that the ray hits within
// `max_distance`; none: collider is null.
RaycastHit RaycastSpheres(const Node& root, const Ray& ray, float max_distance = 1.0e6F);

}  // namespace platform
