// Shader sources and their compilation or loading from the program cache; the version line is chosen for the
// context at run time.
#include "engine/render/shader_programs.h"

#include <vector>

#include "engine/render/byte_hash.h"

namespace engine {

namespace {

// Every mesh drawn is an instance: its matrices, colour and texture tiling come with it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec3 i_normal0;
layout(location = 9) in vec3 i_normal1;
layout(location = 10) in vec3 i_normal2;
layout(location = 11) in vec4 i_tint;
layout(location = 12) in vec4 i_uv;
uniform mat4 u_view_proj;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv_raw;
out vec4 v_color;
flat out vec4 v_tint;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_view_proj * (model * vec4(a_position, 1.0));
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_uv = a_uv * i_uv.xy + i_uv.zw;
    v_uv_raw = a_uv;
    v_color = a_color;
    v_tint = i_tint;
}
)";

// The vertex colour has straight alpha, so its rgb is multiplied by its alpha to match the
// premultiplied tint. A white vertex with alpha 0.5 therefore scales all four channels by 0.5.
const char* const kUnlitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv_raw;
in vec4 v_color;
flat in vec4 v_tint;
uniform sampler2D u_tex0;
out vec4 o_color;
void main() {
    o_color = texture(u_tex0, v_uv) * v_tint * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

// Light scales rgb only, so alpha stays as the unlit shader would give it. The normal is
// normalised again because interpolation shortens it; u_light_dir and u_view_dir are used as given
// and must have unit length. An unlit face looking straight at the camera gets 1.25 times the
// ambient light.
const char* const kLitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv_raw;
in vec4 v_color;
flat in vec4 v_tint;
uniform sampler2D u_tex0;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform float u_ambient;
uniform vec3 u_view_dir;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec4 base = texture(u_tex0, v_uv) * v_tint * vec4(v_color.rgb * v_color.a, v_color.a);
    float diffuse = max(dot(n, u_light_dir), 0.0);
    // A little light from the camera side keeps faces turned away from the sun readable.
    float fill = max(dot(n, u_view_dir), 0.0) * 0.25;
    vec3 light = vec3(u_ambient) + u_light_color * diffuse + vec3(fill * u_ambient);
    o_color = vec4(base.rgb * light, base.a);
}
)";

// The two ground textures tile with v_uv, while the mask and trees use v_uv_raw and so span the
// mesh's own coordinates once. The trees are added as premultiplied colour, and u_has_trees at 0
// removes both their colour and their cover. Daylight starts at sun = -0.12, a little past the
// edge of the lit half, and is full at 0.75. The rim is 0 where the surface faces the camera and
// grows towards the outline, with strength 0.3 on the night side and up to 1.2 in sunlight.
const char* const kPlanetFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv_raw;
in vec4 v_color;
flat in vec4 v_tint;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform float u_ambient;
uniform vec3 u_view_dir;
uniform vec3 u_rim_color;
uniform float u_has_trees;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec3 first = texture(u_tex0, v_uv).rgb;
    vec3 second = texture(u_tex1, v_uv).rgb;
    float mask = texture(u_tex2, v_uv_raw).r;
    vec3 ground = mix(first, second, mask);
    vec4 trees = texture(u_tex3, v_uv_raw) * u_has_trees;
    ground = ground * (1.0 - trees.a) + trees.rgb;
    ground *= v_tint.rgb;
    float sun = dot(n, u_light_dir);
    float diffuse = smoothstep(-0.12, 0.75, sun);
    vec3 lit = ground * (vec3(u_ambient) + u_light_color * diffuse);
    float facing = max(dot(n, u_view_dir), 0.0);
    float rim = pow(1.0 - facing, 2.2);
    lit += u_rim_color * rim * (0.3 + 0.9 * smoothstep(-0.35, 0.5, sun));
    o_color = vec4(lit, v_tint.a);
}
)";

// Location 1 is skipped so that position, uv and colour keep the VertexSlot numbers the mesh
// programs use.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// The quad batch hands over v_color already premultiplied, so a plain product is enough here.
const char* const kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex0;
out vec4 o_color;
void main() {
    o_color = texture(u_tex0, v_uv) * v_color;
}
)";

// Returns a shader the caller must delete, or 0 with the driver's message in `error` and nothing
// left to delete.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GlApi& gl = Gl();
    const GLuint shader = gl.CreateShader(kind);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so the text is a valid empty string when the driver reports no
        // log.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        gl.GetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string("shader compile failed: ") + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// `name` is both the key in the program cache and the word shown in the failure warning, so it
// must differ between kinds.
struct Sources {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// The three mesh kinds share one vertex shader and so one instance layout: a change to kMeshVertex
// affects them all, and their cached binaries too, through the source hash.
Sources SourcesOf(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::Sprite:
            return {"sprite", kSpriteVertex, kSpriteFragment};
        case ProgramKind::Unlit:
            return {"unlit", kMeshVertex, kUnlitFragment};
        case ProgramKind::Lit:
            return {"lit", kMeshVertex, kLitFragment};
        case ProgramKind::Planet:
            return {"planet", kMeshVertex, kPlanetFragment};
    }
    return {"sprite", kSpriteVertex, kSpriteFragment};
}

// Links into the caller's program object. On failure `id` still exists and the caller deletes it;
// the shaders are gone either way.
bool CompileAndLink(GLuint id, const std::string& vertex, const std::string& fragment,
                    const ProgramCache& cache, std::string& error) {
    GlApi& gl = Gl();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) {
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        gl.DeleteShader(vs);
        return false;
    }
    gl.AttachShader(id, vs);
    gl.AttachShader(id, fs);
    // The hint takes effect at the next link, so it has to be given before LinkProgram.
    cache.PrepareForLink(id);
    gl.LinkProgram(id);
    // A linked program keeps its own executable, so the shaders can go whether or not the link
    // worked. Left attached, they would live as long as the program.
    gl.DetachShader(id, vs);
    gl.DetachShader(id, fs);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        gl.GetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        gl.GetProgramInfoLog(id, length, nullptr, log.data());
        error = std::string("shader link failed: ") + log.data();
        return false;
    }
    return true;
}

// Uniform locations and sampler units: what a linked program needs, however it was linked.
void Bind(ShaderProgram& program, GLuint id) {
    GlApi& gl = Gl();
    program.id = id;
    // A name the program does not use gives -1, which the glUniform calls silently ignore, so one
    // list serves every kind.
    program.mvp = gl.GetUniformLocation(id, "u_mvp");
    program.view_proj = gl.GetUniformLocation(id, "u_view_proj");
    program.light_dir = gl.GetUniformLocation(id, "u_light_dir");
    program.light_color = gl.GetUniformLocation(id, "u_light_color");
    program.ambient = gl.GetUniformLocation(id, "u_ambient");
    program.view_dir = gl.GetUniformLocation(id, "u_view_dir");
    program.rim_color = gl.GetUniformLocation(id, "u_rim_color");
    program.has_trees = gl.GetUniformLocation(id, "u_has_trees");
    // Uniform1i writes to the program in use. The units are stored in the program, so setting them
    // once here is enough for later draws.
    gl.UseProgram(id);
    for (int unit = 0; unit < 4; ++unit) {
        const std::string name = "u_tex" + std::to_string(unit);
        program.tex[unit] = gl.GetUniformLocation(id, name.c_str());
        if (program.tex[unit] >= 0) {
            gl.Uniform1i(program.tex[unit], unit);
        }
    }
    gl.UseProgram(0);
}

}  // namespace

// Must run before Get or Build: the header is part of each source and of its hash, and Get reports
// failures through log_, which has to outlive this object.
void ShaderPrograms::Init(bool gles, std::filesystem::path cache_file, LogOnce& log) {
    // The version line must come before any other code, so the header is put in front of both
    // sources. GLES fragment shaders have no default float precision, hence the extra lines.
    header_ = gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                   : "#version 330 core\n";
    log_ = &log;
    cache_.Open(std::move(cache_file), log);
}

// Does not look at failed_, so a direct call tries again after an earlier failure, which Get does
// not.
bool ShaderPrograms::Build(ProgramKind kind, std::string& error) {
    const size_t slot = static_cast<size_t>(kind);
    if (programs_[slot].id != 0) {
        return true;
    }
    const Sources sources = SourcesOf(kind);
    const std::string vertex = header_ + sources.vertex;
    const std::string fragment = header_ + sources.fragment;
    // The hash covers the header too, so an edited shader or a switch between GL and GLES no
    // longer matches the stored binary and is compiled.
    ByteHash hash;
    hash.Text(vertex);
    hash.Text(fragment);
    const uint64_t source_hash = hash.Digest();
    GlApi& gl = Gl();
    GLuint id = gl.CreateProgram();
    if (cache_.Load(sources.name, source_hash, id)) {
        ++from_cache_;
    } else {
        // A program the driver refused a binary for starts over as a fresh object.
        gl.DeleteProgram(id);
        id = gl.CreateProgram();
        if (!CompileAndLink(id, vertex, fragment, cache_, error)) {
            gl.DeleteProgram(id);
            return false;
        }
        cache_.Store(sources.name, source_hash, id);
    }
    // The slot gets its id only here, after a successful link, so a failed build leaves it at 0
    // and Ready stays false.
    Bind(programs_[slot], id);
    return true;
}

// A failure is remembered in failed_, so a broken program costs one attempt and one warning, not
// one per frame. The pointer leads into programs_, so it lives no longer than this object.
const ShaderProgram* ShaderPrograms::Get(ProgramKind kind) {
    const size_t slot = static_cast<size_t>(kind);
    if (programs_[slot].id == 0 && !failed_[slot]) {
        std::string error;
        if (!Build(kind, error)) {
            failed_[slot] = true;
            log_->Warning("Renderer: the " + std::string(SourcesOf(kind).name) + " program failed (" + error +
                          "); what uses it is not drawn");
        }
    }
    return programs_[slot].id != 0 ? &programs_[slot] : nullptr;
}

// Makes at most one program per call, so a caller can spread the work over several frames. True
// means one was tried, even if it failed; failed kinds are then skipped, so repeated calls do
// reach false.
bool ShaderPrograms::BuildNext() {
    for (int k = 0; k < kProgramKinds; ++k) {
        const auto kind = static_cast<ProgramKind>(k);
        if (!Ready(kind) && !failed_[static_cast<size_t>(k)]) {
            Get(kind);
            return true;
        }
    }
    return false;
}

// Needs the GL context still current. Clearing the id lets a later Get build the program again,
// but kinds marked in failed_ stay failed.
void ShaderPrograms::Release() {
    for (ShaderProgram& program : programs_) {
        if (program.id != 0) {
            Gl().DeleteProgram(program.id);
            program.id = 0;
        }
    }
}

}  // namespace engine
