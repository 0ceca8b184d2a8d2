// What the renderer's passes share: GL objects, caches of meshes, textures and text, the frame's recording,
// particle state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/frame_recording.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/log_once.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_programs.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/stream_buffers.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_store.h"

namespace engine {

struct RendererState {
    RenderOptions options;
    LogOnce log;
    SpriteCatalog catalog;
    ShaderPrograms programs;
    std::unique_ptr<TextureStore> textures;
    std::unique_ptr<TextCache> text;
    StreamBuffers buffers;
    FrameRecording recording;
    FrameFingerprint on_screen;  // of the frame drawn last
    RenderTarget target;
    ParticleSystem particles;
    std::map<std::string, GpuMesh, std::less<>> meshes;
    glm::ivec2 drawable{0};
    double time_s = 0.0;      // sum of frame times (caret blink)
    double drawn_at_s = 0.0;  // when the frame on screen was drawn (the draw options' clock)
    DrawStats stats;
    bool ttf_started = false;

    ~RendererState();
    // The mesh of a catalogue name, built on first use; null (logged once) for an unknown name.
    const GpuMesh* Mesh(std::string_view name);
};

// The world, into the frame's recording: cameras by depth with their clears and viewports, opaque then sorted
// transparent renderers.
void DrawWorld(RendererState& state, platform::SceneManager& scenes, float frame_s);
// The interface, into the frame's recording: canvases by sort order over the world.
void DrawInterface(RendererState& state, platform::SceneManager& scenes, const InterfaceEvents* interface);

}  // namespace engine
