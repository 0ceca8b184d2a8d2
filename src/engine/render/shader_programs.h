// The renderer's shader programs (sprite, and the instanced unlit, lit and planet mesh programs), written
// once for GL 3.3 core and GLES 3.0, each made when first needed: from the driver's own binary when the
// program cache holds a valid one, else compiled (and the binary kept for the next start).
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "engine/render/gl_api.h"
#include "engine/render/log_once.h"
#include "engine/render/program_cache.h"

namespace engine {

// Vertex inputs shared by every program; the instance inputs feed the mesh programs one set per mesh drawn.
enum VertexSlot : GLuint {
    kSlotPosition = 0,
    kSlotNormal = 1,
    kSlotUv = 2,
    kSlotColor = 3,
    kSlotModel = 4,         // four columns: 4..7
    kSlotNormalMatrix = 8,  // three columns: 8..10
    kSlotTint = 11,         // premultiplied material colour
    kSlotUvTransform = 12,  // scale (x, y), offset (z, w)
};

enum class ProgramKind { Sprite, Unlit, Lit, Planet };
constexpr int kProgramKinds = 4;

struct ShaderProgram {
    GLuint id = 0;
    GLint mvp = -1;                   // mat4: sprite program, to clip space
    GLint view_proj = -1;             // mat4: mesh programs, world to clip space
    GLint light_dir = -1;             // vec3: towards the light, world space
    GLint light_color = -1;           // vec3: colour times intensity
    GLint ambient = -1;               // float
    GLint view_dir = -1;              // vec3: towards the camera, world space
    GLint rim_color = -1;             // vec3: atmosphere glow at the planet's edge
    GLint has_trees = -1;             // float 0/1
    GLint tex[4] = {-1, -1, -1, -1};  // samplers on units 0..3
};

class ShaderPrograms {
  public:
    // `cache_file` empty: programs are always compiled.
    void Init(bool gles, std::filesystem::path cache_file, LogOnce& log);
    // The program, made now if it was not yet; null when it cannot be made (logged once).
    const ShaderProgram* Get(ProgramKind kind);
    // Makes the program now; false with the compiler's message in `error`.
    bool Build(ProgramKind kind, std::string& error);
    bool Ready(ProgramKind kind) const { return programs_[static_cast<size_t>(kind)].id != 0; }
    // Makes the first program not yet made; false when all were.
    bool BuildNext();
    // Programs made from a cached binary so far (the rest were compiled).
    int FromCache() const { return from_cache_; }
    void Release();

  private:
    std::string header_;
    LogOnce* log_ = nullptr;
    ProgramCache cache_;
    std::array<ShaderProgram, kProgramKinds> programs_{};
    std::array<bool, kProgramKinds> failed_{};
    int from_cache_ = 0;
};

}  // namespace engine
