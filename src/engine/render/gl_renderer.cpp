// The renderer's set-up, frame and read-back; the world and interface passes live in their own files.
#include "engine/render/gl_renderer.h"

#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/mesh_data.h"
#include "engine/render/renderer_state.h"

namespace engine {

namespace {

// Create checks the context, loads the GL functions and fills a RendererState that the renderer
// then owns. Draw records the world and interface passes into that state's recording, compares its
// fingerprint with the frame on screen, and submits it to the window or to a kept frame that is
// then copied there. ReadPixels and Stats report on what the last Draw left in the same state. The
// GL context has to be current for set-up, drawing, read-back and destruction alike.
const char* const kDefaultFont = kDefaultFontPath;
const char* const kDefaultEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

}  // namespace

// The text cache goes before TTF_Quit because SDL_ttf fonts must be closed while the library still
// runs. This also runs when Create gives up half way, so text and textures may still be null here,
// which reset accepts.
RendererState::~RendererState() {
    for (auto& [name, mesh] : meshes) {
        ReleaseMesh(mesh);
    }
    text.reset();
    textures.reset();
    buffers.Release();
    programs.Release();
    if (ttf_started) {
        TTF_Quit();
    }
}

// Builds and uploads a mesh at its first use and keeps it by name. An unknown name is kept too,
// with a vao of 0, so it is looked up in the catalogue and warned about once and gives null from
// then on.
const GpuMesh* RendererState::Mesh(std::string_view name) {
    auto it = meshes.find(name);
    if (it == meshes.end()) {
        GpuMesh gpu;
        if (std::optional<MeshData> data = BuildMesh(name)) {
            gpu = UploadMesh(*data);
        } else {
            log.Warning("Renderer: no mesh named \"" + std::string(name) + "\"; it is not drawn");
        }
        it = meshes.emplace(std::string(name), gpu).first;
    }
    return it->second.vao != 0 ? &it->second : nullptr;
}

// Failures before SDL_ttf starts return null with `error` set; a font library or sprite catalogue
// that does not load is logged and the renderer is made without it.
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
    // An empty cache_dir must pass an empty path: joined with the file name it would turn into a
    // programs.bin in the working directory.
    state->programs.Init(
        Gl().gles, options.cache_dir.empty() ? std::filesystem::path() : options.cache_dir / "programs.bin",
        state->log);
    if (!state->programs.Build(ProgramKind::Sprite, error)) {
        return nullptr;
    }
    if (!state->buffers.Init()) {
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

// Defaulted here because unique_ptr needs the complete RendererState to delete it, and the header
// just declares it.
GlRenderer::~GlRenderer() = default;

namespace {

// Changes covering more of the screen than this are drawn whole.
constexpr float kPartialShareLimit = 0.6F;

// Clears what is drawn (all of the bound framebuffer, or only `part`) before the frame.
void ClearFor(glm::ivec2 drawable, const ScreenBox* part) {
    GlApi& gl = Gl();
    gl.Viewport(0, 0, drawable.x, drawable.y);
    // Clearing obeys the write masks, so a mask left off by an earlier pass would keep old colour
    // or depth.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    if (part != nullptr) {
        // Rounds outwards so pixels partly covered are cleared too. Part rows count from the top
        // and scissor rows from the bottom: in a drawable 720 high, a part from y 20.6 to 40.1
        // becomes 20 to 41, so the scissor starts at 679 and is 21 high.
        const glm::vec2 min = glm::floor(part->min);
        const glm::vec2 max = glm::ceil(part->max);
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(static_cast<GLint>(min.x), drawable.y - static_cast<GLint>(max.y),
                   static_cast<GLsizei>(max.x - min.x), static_cast<GLsizei>(max.y - min.y));
    } else {
        gl.Disable(GL_SCISSOR_TEST);
    }
    gl.ClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

bool GlRenderer::Draw(platform::SceneManager& scenes, const engine::InterfaceEvents* interface,
                      glm::ivec2 drawable_size, double frame_seconds, const DrawOptions& options) {
    RendererState& state = *state_;
    state.drawable = drawable_size;
    state.time_s += frame_seconds;
    state.stats = DrawStats{};
    state.recording.Begin(drawable_size);
    DrawWorld(state, scenes, static_cast<float>(frame_seconds));
    DrawInterface(state, scenes, interface);
    state.recording.Finish();
    state.stats.quads = static_cast<int>(state.recording.QuadCount());
    state.stats.quad_pixels = state.recording.QuadPixels();
    state.stats.texts_rasterised = state.text->Rasterised();
    const bool first_frame = !state.on_screen.Valid();
    const double now = options.now_s > 0.0 ? options.now_s : state.time_s;
    GlApi& gl = Gl();
    GLint window_framebuffer = 0;
    // Asked before the kept frame can be bound, as CopyTo needs the framebuffer that was bound on
    // entry.
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &window_framebuffer);

    bool draw = true;
    const ScreenBox* part = nullptr;  // null: the whole frame
    FrameChange change;
    bool kept = false;  // drawn into the kept frame, then copied to the window
    if (options.mode == DrawMode::WhenChanged) {
        // The comparison is with the last frame drawn, not the last one recorded, so small moves
        // add up: at 0.2 px a frame, the third reaches 0.6 px and passes the 0.5 px tolerance.
        change = state.recording.Fingerprint().Compare(state.on_screen);
        const double since = now - state.drawn_at_s;
        // A move of 0.6 px over 0.05 s is 12 px/s and counts as slow; over 0.02 s it is 30 px/s
        // and does not. The test on `since` also prevents a division by zero.
        const bool slow = since > 0.0 && change.moved_px / since < kSlowMotionPxPerSecond;
        draw =
            (change.whole || change.changed ||
             (change.moved_px >= kStillTolerancePx && !(slow && since < options.slow_motion_interval_s))) &&
            since >= options.min_interval_s;
        // A small change is drawn in its part of the kept frame, then the kept frame is copied to the window
        // (the kept frame is started with a whole frame). Large changes are drawn straight to the window.
        const float screen = static_cast<float>(drawable_size.x) * static_cast<float>(drawable_size.y);
        const bool small = !change.whole && change.damage.Area() < screen * kPartialShareLimit;
        // Ensure comes last so that no kept frame is asked for when nothing is drawn or the change
        // is large.
        kept = draw && small && state.target.Ensure(drawable_size);
        if (kept && state.target.Holds()) {
            part = &change.damage;
        }
    }
    if (draw) {
        if (kept) {
            state.target.Bind();
        }
        ClearFor(drawable_size, part);
        const SubmitStats submitted = state.recording.Submit(state.buffers, state.programs, part);
        if (kept) {
            state.target.CopyTo(static_cast<GLuint>(window_framebuffer));
        }
        // Drawn straight to the window, the kept frame no longer holds what is on screen.
        state.target.SetHolds(kept);
        state.stats.batches = submitted.quad_draws;
        state.stats.draw_calls = submitted.draw_calls;
        state.stats.drawn_share =
            part != nullptr ? part->Intersect({glm::vec2(0.0F), glm::vec2(drawable_size)}).Area() /
                                  (static_cast<float>(drawable_size.x) * static_cast<float>(drawable_size.y))
                            : 1.0;
        // A skipped frame has to leave both values alone, or changes still waiting to be drawn
        // would be lost.
        state.on_screen = state.recording.Fingerprint();
        state.drawn_at_s = now;
    }
    state.stats.drawn = draw;
    state.stats.stream_stores = state.buffers.Reallocations();
    state.stats.programs_from_cache = state.programs.FromCache();
    state.stats.sprites_made = state.textures->SpritesMade();
    state.text->EndFrame();
    state.textures->EndFrame();
    // What the first frame did not need is made after it, one program a frame.
    if (!first_frame) {
        state.programs.BuildNext();
    }
    return draw;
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
    // Rows must be packed without gaps: with an alignment of 8, a width of 3 would pad 12 bytes to
    // 16.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // OpenGL returns the bottom row first, so with 3 rows, output row 0 is copied from row 2.
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &bottom_up[static_cast<size_t>(size.y - 1 - y) * row], row);
    }
    return image;
}

const DrawStats& GlRenderer::Stats() const {
    return state_->stats;
}

}  // namespace engine
