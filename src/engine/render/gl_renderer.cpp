// The renderer's set-up, frame and read-back; the world and interface passes live in their own files.
#include "engine/render/gl_renderer.h"

#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/mesh_data.h"
#include "engine/render/renderer_state.h"

namespace engine {

namespace {

const char* const kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kDefaultEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

GpuMesh Upload(const MeshData& mesh) {
    GlApi& gl = Gl();
    GpuMesh gpu;
    gl.GenVertexArrays(1, &gpu.vao);
    gl.GenBuffers(1, &gpu.vbo);
    gl.GenBuffers(1, &gpu.ibo);
    gl.BindVertexArray(gpu.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    const auto attrib = [&](GLuint slot, GLint size, size_t offset) {
        gl.EnableVertexAttribArray(slot);
        gl.VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, BufferOffset(offset));
    };
    attrib(kSlotPosition, 3, offsetof(MeshVertex, position));
    attrib(kSlotNormal, 3, offsetof(MeshVertex, normal));
    attrib(kSlotUv, 2, offsetof(MeshVertex, uv));
    attrib(kSlotColor, 4, offsetof(MeshVertex, color));
    gl.BindVertexArray(0);
    gpu.index_count = static_cast<GLsizei>(mesh.indices.size());
    gpu.double_sided = mesh.double_sided;
    gpu.radius = mesh.radius;
    return gpu;
}

}  // namespace

RendererState::~RendererState() {
    GlApi& gl = Gl();
    for (auto& [name, mesh] : meshes) {
        if (mesh.vao != 0) {
            gl.DeleteVertexArrays(1, &mesh.vao);
            gl.DeleteBuffers(1, &mesh.vbo);
            gl.DeleteBuffers(1, &mesh.ibo);
        }
    }
    text.reset();
    textures.reset();
    batch.Release();
    programs.Release();
    if (ttf_started) {
        TTF_Quit();
    }
}

const GpuMesh* RendererState::Mesh(std::string_view name) {
    auto it = meshes.find(name);
    if (it == meshes.end()) {
        GpuMesh gpu;
        if (std::optional<MeshData> data = BuildMesh(name)) {
            gpu = Upload(*data);
        } else {
            log.Warning("Renderer: no mesh named \"" + std::string(name) + "\"; it is not drawn");
        }
        it = meshes.emplace(std::string(name), gpu).first;
    }
    return it->second.vao != 0 ? &it->second : nullptr;
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const RenderOptions& options, std::string& error) {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        error = "no current OpenGL context";
        return nullptr;
    }
    if (!Gl().Load(error)) {
        return nullptr;
    }
    auto state = std::make_unique<RendererState>();
    state->options = options;
    if (state->options.font_path.empty()) {
        state->options.font_path = kDefaultFont;
    }
    if (state->options.emoji_font_path.empty()) {
        state->options.emoji_font_path = kDefaultEmojiFont;
    }
    if (!state->programs.Build(Gl().gles, error)) {
        return nullptr;
    }
    if (!state->batch.Init(state->programs.sprite)) {
        error = "cannot make the vertex buffers";
        return nullptr;
    }
    // SDL_ttf counts its users, so the window's own use of it is not disturbed.
    state->ttf_started = TTF_Init() == 0;
    if (!state->ttf_started) {
        state->log.Warning(std::string("Renderer: SDL_ttf did not start: ") + TTF_GetError());
    }
    std::string catalog_error;
    const std::filesystem::path catalog_file = options.assets_dir / "sprites" / "catalog.json";
    if (!state->catalog.Load(catalog_file, catalog_error)) {
        state->log.Warning("Renderer: " + catalog_error + "; sprites are drawn as placeholders");
    }
    state->textures = std::make_unique<TextureStore>(state->catalog, options.assets_dir, options.cache_dir,
                                                     state->options.emoji_font_path, state->log);
    state->text = std::make_unique<TextCache>(state->options.font_path, state->log);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

GlRenderer::GlRenderer(std::unique_ptr<RendererState> state) : state_(std::move(state)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(platform::SceneManager& scenes, const engine::InterfaceEvents* interface,
                      glm::ivec2 drawable_size, double frame_seconds) {
    RendererState& state = *state_;
    state.drawable = drawable_size;
    state.time_s += frame_seconds;
    state.stats = DrawStats{};
    state.batch.ResetStats();
    GlApi& gl = Gl();
    gl.Viewport(0, 0, drawable_size.x, drawable_size.y);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawWorld(state, scenes, static_cast<float>(frame_seconds));
    DrawInterface(state, scenes, interface);
    state.batch.Flush();
    state.text->EndFrame();
    state.stats.batches = static_cast<int>(state.batch.DrawCalls());
    state.stats.draw_calls = state.stats.meshes + state.stats.batches;
    state.stats.texts_rasterised = state.text->Rasterised();
    gl.Disable(GL_SCISSOR_TEST);
}

FrameImage GlRenderer::ReadPixels() const {
    FrameImage image;
    const glm::ivec2 size = state_->drawable;
    if (size.x <= 0 || size.y <= 0) {
        return image;
    }
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
    std::vector<uint8_t> bottom_up(image.rgba.size());
    GlApi& gl = Gl();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &bottom_up[static_cast<size_t>(size.y - 1 - y) * row], row);
    }
    return image;
}

const DrawStats& GlRenderer::Stats() const {
    return state_->stats;
}

}  // namespace engine
