// One hidden offscreen SDL window with a GL 3.3 core (else GLES 3.0) context for a whole benchmark run.
#pragma once

#include <string>

#include <SDL.h>

namespace bench_support {

// Makes a single attempt per process and keeps its outcome in function statics, so later calls
// return the same result and their width and height have no effect. Callers should go by the
// return value: when the first profile fails and the second works, error still holds the first
// failure's text.
inline bool MakeOffscreenContext(int width, int height, std::string& error) {
    static bool made = false;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Must precede SDL_Init, which picks the video driver; the 1 replaces a value already set.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            failure = SDL_GetError();
        } else {
            const int profiles[2][3] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE},
                                        {3, 0, SDL_GL_CONTEXT_PROFILE_ES}};
            for (const auto& p : profiles) {
                // GL attributes apply to windows and contexts created afterwards, so they are set
                // again before each attempt.
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[0]);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[1]);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[2]);
                SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
                SDL_Window* window =
                    SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
                SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
                if (context != nullptr) {
                    SDL_GL_MakeCurrent(window, context);
                    made = true;
                    break;
                }
                // Read before the window is destroyed, since a further SDL call could replace the
                // message.
                failure = SDL_GetError();
                if (window != nullptr) {
                    SDL_DestroyWindow(window);
                }
            }
        }
    }
    error = failure;
    return made;
}

}  // namespace bench_support
