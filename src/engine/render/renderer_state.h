// What the renderer's passes share: GL objects, caches of meshes, textures and text, particle state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/gl_renderer.h"
#include "engine/render/log_once.h"
#include "engine/render/particle_system.h"
#include "engine/render/quad_batch.h"
#include "engine/render/shader_programs.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_store.h"

namespace engine {

struct GpuMesh {
    GLuint vao = 0;  // 0: the name is unknown
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei index_count = 0;
    bool double_sided = false;
    float radius = 0.0F;
};

struct RendererState {
    RenderOptions options;
    LogOnce log;
    SpriteCatalog catalog;
    ShaderPrograms programs;
    std::unique_ptr<TextureStore> textures;
    std::unique_ptr<TextCache> text;
    QuadBatch batch;
    ParticleSystem particles;
    std::map<std::string, GpuMesh, std::less<>> meshes;
    glm::ivec2 drawable{0};
    double time_s = 0.0;  // sum of frame times (caret blink)
    DrawStats stats;
    bool ttf_started = false;

    ~RendererState();
    // The mesh of a catalogue name, built on first use; null (logged once) for an unknown name.
    const GpuMesh* Mesh(std::string_view name);
};

// The world: cameras by depth with their clears and viewports, opaque then sorted transparent renderers.
void DrawWorld(RendererState& state, platform::SceneManager& scenes, float frame_s);
// The interface: canvases by sort order over the world.
void DrawInterface(RendererState& state, platform::SceneManager& scenes, const InterfaceEvents* interface);

}  // namespace engine
