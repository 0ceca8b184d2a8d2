# SDL2_mixer from the web prefix (WAV only). By path: -lSDL2_mixer would ask emscripten for a port.
include(${CMAKE_CURRENT_LIST_DIR}/web_library.cmake)
starhold_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${STARHOLD_WEB_PREFIX}/include/SDL2")
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)
