// Shader sources and their compilation; the version line is chosen for the context at run time.
#include "engine/render/shader_programs.h"

#include <vector>

namespace engine {

namespace {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_mvp;
uniform mat4 u_normal_mat;
uniform vec2 u_uv_scale;
uniform vec2 u_uv_offset;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv_raw;
out vec4 v_color;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_normal = (u_normal_mat * vec4(a_normal, 0.0)).xyz;
    v_uv = a_uv * u_uv_scale + u_uv_offset;
    v_uv_raw = a_uv;
    v_color = a_color;
}
)";

const char* const kUnlitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv_raw;
in vec4 v_color;
uniform sampler2D u_tex0;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    o_color = texture(u_tex0, v_uv) * u_color * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

const char* const kLitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv_raw;
in vec4 v_color;
uniform sampler2D u_tex0;
uniform vec4 u_color;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform float u_ambient;
uniform vec3 u_view_dir;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec4 base = texture(u_tex0, v_uv) * u_color * vec4(v_color.rgb * v_color.a, v_color.a);
    float diffuse = max(dot(n, u_light_dir), 0.0);
    // A little light from the camera side keeps faces turned away from the sun readable.
    float fill = max(dot(n, u_view_dir), 0.0) * 0.25;
    vec3 light = vec3(u_ambient) + u_light_color * diffuse + vec3(fill * u_ambient);
    o_color = vec4(base.rgb * light, base.a);
}
)";

const char* const kPlanetFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv_raw;
in vec4 v_color;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
uniform vec4 u_color;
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
    ground *= u_color.rgb;
    float sun = dot(n, u_light_dir);
    float diffuse = smoothstep(-0.12, 0.75, sun);
    vec3 lit = ground * (vec3(u_ambient) + u_light_color * diffuse);
    float facing = max(dot(n, u_view_dir), 0.0);
    float rim = pow(1.0 - facing, 2.2);
    lit += u_rim_color * rim * (0.3 + 0.9 * smoothstep(-0.35, 0.5, sun));
    o_color = vec4(lit, u_color.a);
}
)";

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

const char* const kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex0;
out vec4 o_color;
void main() {
    o_color = texture(u_tex0, v_uv) * v_color;
}
)";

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
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        gl.GetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string("shader compile failed: ") + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool Link(ShaderProgram& program, const std::string& header, const char* vertex, const char* fragment,
          std::string& error) {
    GlApi& gl = Gl();
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (vs == 0) {
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (fs == 0) {
        gl.DeleteShader(vs);
        return false;
    }
    const GLuint id = gl.CreateProgram();
    gl.AttachShader(id, vs);
    gl.AttachShader(id, fs);
    gl.LinkProgram(id);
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
        gl.DeleteProgram(id);
        return false;
    }
    program.id = id;
    program.mvp = gl.GetUniformLocation(id, "u_mvp");
    program.model = gl.GetUniformLocation(id, "u_model");
    program.normal_mat = gl.GetUniformLocation(id, "u_normal_mat");
    program.color = gl.GetUniformLocation(id, "u_color");
    program.uv_scale = gl.GetUniformLocation(id, "u_uv_scale");
    program.uv_offset = gl.GetUniformLocation(id, "u_uv_offset");
    program.light_dir = gl.GetUniformLocation(id, "u_light_dir");
    program.light_color = gl.GetUniformLocation(id, "u_light_color");
    program.ambient = gl.GetUniformLocation(id, "u_ambient");
    program.view_dir = gl.GetUniformLocation(id, "u_view_dir");
    program.rim_color = gl.GetUniformLocation(id, "u_rim_color");
    program.has_trees = gl.GetUniformLocation(id, "u_has_trees");
    gl.UseProgram(id);
    for (int unit = 0; unit < 4; ++unit) {
        const std::string name = "u_tex" + std::to_string(unit);
        program.tex[unit] = gl.GetUniformLocation(id, name.c_str());
        if (program.tex[unit] >= 0) {
            gl.Uniform1i(program.tex[unit], unit);
        }
    }
    gl.UseProgram(0);
    return true;
}

}  // namespace

bool ShaderPrograms::Build(bool gles, std::string& error) {
    const std::string header = gles
                                   ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                                   : "#version 330 core\n";
    return Link(unlit, header, kMeshVertex, kUnlitFragment, error) &&
           Link(lit, header, kMeshVertex, kLitFragment, error) &&
           Link(planet, header, kMeshVertex, kPlanetFragment, error) &&
           Link(sprite, header, kSpriteVertex, kSpriteFragment, error);
}

void ShaderPrograms::Release() {
    for (ShaderProgram* program : {&unlit, &lit, &planet, &sprite}) {
        if (program->id != 0) {
            Gl().DeleteProgram(program->id);
            program->id = 0;
        }
    }
}

}  // namespace engine
