// Loads the renderer's GL function table from the current SDL context.
#include "engine/render/gl_api.h"

#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

template <class Fn>
bool LoadOne(Fn& slot, const char* name) {
    void* address = SDL_GL_GetProcAddress(name);
    if (address == nullptr) {
        return false;
    }
    // Object and function pointers have the same size on every target we build for.
    static_assert(sizeof(address) == sizeof(slot));
    std::memcpy(&slot, &address, sizeof(slot));
    return true;
}

}  // namespace

bool GlApi::Load(std::string& error) {
#define STARHOLD_GL_LOAD(type, name)                      \
    if (!LoadOne(name, "gl" #name)) {                     \
        error = "OpenGL function gl" #name " is missing"; \
        return false;                                     \
    }
    STARHOLD_GL_FUNCTIONS(STARHOLD_GL_LOAD)
#undef STARHOLD_GL_LOAD
#define STARHOLD_GL_LOAD_OPTIONAL(type, name) LoadOne(name, "gl" #name);
    STARHOLD_GL_OPTIONAL_FUNCTIONS(STARHOLD_GL_LOAD_OPTIONAL)
#undef STARHOLD_GL_LOAD_OPTIONAL
    const auto* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    if (version == nullptr) {
        error = "no current OpenGL context";
        return false;
    }
    gles = std::strstr(version, "OpenGL ES") != nullptr;
    return true;
}

GlApi& Gl() {
    static GlApi api;
    return api;
}

}  // namespace engine
