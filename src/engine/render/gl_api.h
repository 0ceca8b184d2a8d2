// The OpenGL functions the renderer uses, loaded at run time through SDL_GL_GetProcAddress.
#pragma once

#include <cstddef>
#include <string>

#include <GL/glcorearb.h>

namespace engine {

// Every entry point the renderer calls; all lie in the GLES 3.0 subset of GL 3.3 core.
#define STARHOLD_GL_FUNCTIONS(X)                                 \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLSCISSORPROC, Scissor)                                 \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                             \
    X(PFNGLCOLORMASKPROC, ColorMask)                             \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLDETACHSHADERPROC, DetachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// Entry points a context may lack (GL 3.3 core has program binaries only with GL_ARB_get_program_binary);
// null when missing.
#define STARHOLD_GL_OPTIONAL_FUNCTIONS(X)          \
    X(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary) \
    X(PFNGLPROGRAMBINARYPROC, ProgramBinary)       \
    X(PFNGLPROGRAMPARAMETERIPROC, ProgramParameteri)

// Keeps the OpenGL entry points as function pointers in one table, so a call reads Gl().Clear(...)
// without the usual "gl" prefix. Two macro lists drive it: they expand here into members and in
// Load into lookups, so the two cannot drift apart. Gl returns the same table on each call, and
// its pointers start out null, so Load has to succeed with an SDL GL context current before the
// renderer calls through them. Load finishes by calling the freshly loaded GetString, which tells
// it whether a context answers and whether to set gles.
struct GlApi {
// Turns a list entry into a typed pointer that starts as null: X(PFNGLCLEARPROC, Clear) becomes
// `PFNGLCLEARPROC Clear = nullptr;`. Load puts "gl" in front of the same name to look it up, so
// the second argument must be the exact GL name without that prefix. A function added to a list
// gets both its member and its lookup from that one line.
#define STARHOLD_GL_MEMBER(type, name) type name = nullptr;
    // Load goes through these in list order and stops at the first one it cannot find, so after a
    // failure the earlier pointers are set and the later ones are untouched. After success none of
    // them is null. The optional ones that follow are looked up only once all of these are found,
    // and their results are not checked, so callers must test each for null before using it.
    STARHOLD_GL_FUNCTIONS(STARHOLD_GL_MEMBER)
    STARHOLD_GL_OPTIONAL_FUNCTIONS(STARHOLD_GL_MEMBER)
#undef STARHOLD_GL_MEMBER

    bool gles = false;  // the context is OpenGL ES (shaders take the "300 es" version line)

    // Loads every function from the current context; false with `error` naming the first one missing (of the
    // required ones: optional ones stay null).
    bool Load(std::string& error);
};

// GL takes offsets into the bound buffer as pointers.
inline const void* BufferOffset(size_t bytes) {
    // While a buffer is bound, VertexAttribPointer and DrawElements read their pointer argument as
    // a distance into it, so the result only carries a number and must not be dereferenced. The
    // unit is bytes, not elements: to start at the third 16-bit index, pass 2 * 2 = 4.
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): how GL passes offsets
}

// The table of the current context (the renderer loads it once in Create).
GlApi& Gl();

}  // namespace engine
