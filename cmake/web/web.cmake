# The web build (emscripten): libraries from tools/web-deps' prefix, linked by their .a files, and the
# compatibility headers for what emscripten's libc++ lacks. Emscripten's own "ports" download, so none is used.
set(STARHOLD_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where tools/web-deps installed")
if(NOT EXISTS "${STARHOLD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${STARHOLD_WEB_PREFIX}: run tools/web-deps first")
endif()

# Searched before the standard library's own headers, for everything we compile.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/src/compat/web")
# Our code reports bad input by exceptions; emscripten ignores catch blocks unless told otherwise.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Our own package files, so find_package() takes the prefix's archives by path.
foreach(package SDL2 SDL2_ttf SDL2_mixer glm RapidJSON)
  set(${package}_DIR "${CMAKE_CURRENT_LIST_DIR}/packages" CACHE PATH "" FORCE)
endforeach()
set(SQLite3_INCLUDE_DIR "${STARHOLD_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(SQLite3_LIBRARY "${STARHOLD_WEB_PREFIX}/lib/libsqlite3.a" CACHE FILEPATH "" FORCE)
