// What a frame draws, recorded before any of it reaches GL: each camera's opaque meshes grouped into
// instanced draws, runs of quads sorted into few batches, then the interface. A quad joins the latest batch
// of its texture, blend and clip unless a batch after that one holds a quad it overlaps: with blending, order
// matters only where pictures overlap, so the frame looks exactly as if drawn quad by quad. The recording
// also keeps a fingerprint of how the frame looks, to tell whether it differs from the one on screen.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/frame_fingerprint.h"
#include "engine/render/gl_api.h"
#include "engine/render/shader_programs.h"
#include "platform/render.h"

namespace engine {

struct GpuMesh;

enum class Blend { Alpha, Additive };

struct QuadVertex {
    glm::vec3 position;  // drawable pixels (interface) or world units (cameras)
    glm::vec2 uv;
    glm::vec4 color;  // premultiplied
};

struct QuadState {
    GLuint texture = 0;
    Blend blend = Blend::Alpha;
    int clip = -1;  // a clip rect of the frame, -1: only the camera's viewport

    bool operator==(const QuadState&) const = default;
};

// What one mesh drawn needs, as the instanced programs read it.
struct MeshInstance {
    glm::mat4 model{1.0F};
    glm::vec3 normal_matrix[3] = {};
    glm::vec4 tint{1.0F};                  // premultiplied
    glm::vec4 uv{1.0F, 1.0F, 0.0F, 0.0F};  // scale, offset
};

// Meshes with equal keys are drawn together in one call.
struct MeshKey {
    ProgramKind program = ProgramKind::Unlit;
    const GpuMesh* mesh = nullptr;
    GLuint textures[4] = {0, 0, 0, 0};
    float has_trees = 0.0F;
    glm::vec3 rim{0.0F};
    int cull = 0;  // 0: both sides drawn, 1: back faces culled, 2: the same for a mirrored model

    bool operator==(const MeshKey& other) const;
};

// A camera's viewport, clear and the uniforms its meshes share.
struct CameraView {
    glm::ivec4 viewport{0};  // x, y from the drawable's bottom left, width, height
    platform::Camera::Clear clear = platform::Camera::Clear::SolidColor;
    glm::vec4 background{0.0F};
    glm::mat4 view_proj{1.0F};
    glm::vec3 light_dir{0.0F, 0.0F, 1.0F};
    glm::vec3 light_color{1.0F};
    float ambient = 0.3F;
    glm::vec3 view_dir{0.0F, 0.0F, 1.0F};
};

struct SubmitStats {
    int draw_calls = 0;
    int quad_draws = 0;
    int mesh_draws = 0;
};

class StreamBuffers;

class FrameRecording {
  public:
    // Batches searched back for one a quad may join.
    static constexpr size_t kLookBack = 12;

    void Begin(glm::ivec2 drawable);
    void BeginCamera(const CameraView& view);
    // Opaque meshes of the camera; they are grouped by key when the first transparent thing comes.
    void AddOpaqueMesh(const MeshKey& key, const MeshInstance& instance);
    // A transparent mesh, drawn where it comes among the camera's quads.
    void AddTransparentMesh(const MeshKey& key, const MeshInstance& instance);
    // From here on quads are interface quads in drawable pixels.
    void BeginInterface();
    // A clip rect for interface quads (drawable pixels, y down); its index for QuadState::clip.
    int AddClip(const ScreenBox& rect);
    // What follows is the group of `key` in the fingerprint (one widget, one mesh, one emitter...).
    void SetGroup(uint64_t key) { fingerprint_.BeginGroup(key); }
    // A quad with corners in order around it; dropped when nothing of it is on screen. `content` names the
    // pixels under its texture coordinates where they can change (a text page reusing a place).
    void AddQuad(const QuadState& state, const QuadVertex (&corners)[4], uint64_t content = 0);

    // Uploads everything at once and draws it, all of it or only what falls in `part` (drawable pixels,
    // y down), into the bound framebuffer.
    SubmitStats Submit(StreamBuffers& buffers, ShaderPrograms& programs, const ScreenBox* part = nullptr);

    // The fingerprint of what was recorded since Begin (sealed by Finish).
    void Finish() { fingerprint_.Finish(); }
    const FrameFingerprint& Fingerprint() const { return fingerprint_; }
    size_t QuadCount() const { return quad_count_; }
    // Pixels the quads cover, overlaps counted again (what blending costs).
    double QuadPixels() const { return quad_pixels_; }

  private:
    struct Batch {
        QuadState state;
        std::vector<QuadVertex> vertices;
        std::vector<ScreenBox> boxes;
        ScreenBox bounds;
        size_t first_quad = 0;  // in the frame's stream, set at submission
    };
    struct Run {
        glm::mat4 mvp{1.0F};
        bool world = false;  // depth tested against the camera's meshes
        size_t first_batch = 0;
        size_t batch_count = 0;
    };
    struct MeshGroup {
        MeshKey key;
        bool transparent = false;
        size_t first_instance = 0;
        size_t count = 0;
    };
    struct Step {
        enum class Kind { Camera, Meshes, Quads, Interface };
        Kind kind;
        size_t index;
    };
    struct PendingMesh {
        MeshKey key;
        size_t instance;
    };

    void FlushOpaque();
    void EndRun();
    Batch& NewBatch(const QuadState& state);
    void AddMeshPoints(const MeshKey& key, const MeshInstance& instance);
    glm::vec2 ToScreen(const glm::mat4& transform, glm::vec3 position) const;
    ScreenBox Scissor() const;  // the current camera's viewport, y down
    ScreenBox ViewportBox(const CameraView& view) const;

    glm::ivec2 drawable_{0};
    std::vector<Step> steps_;
    std::vector<CameraView> cameras_;
    std::vector<ScreenBox> clips_;
    std::vector<Run> runs_;
    std::vector<Batch> batches_;  // runs' batches, in run order; kept between frames for their capacity
    size_t used_batches_ = 0;
    std::vector<MeshGroup> groups_;
    std::vector<MeshInstance> instances_;
    std::vector<PendingMesh> pending_opaque_;
    std::vector<MeshInstance> pending_instances_;
    bool in_run_ = false;
    bool in_interface_ = false;
    size_t quad_count_ = 0;
    double quad_pixels_ = 0.0;
    FrameFingerprint fingerprint_;
    std::vector<uint8_t> upload_;  // reused between frames
};

}  // namespace engine
