# SDL2_ttf from the web prefix, on freetype with libpng and zlib.
include(${CMAKE_CURRENT_LIST_DIR}/web_library.cmake)
starhold_web_library(starhold_web_z libz.a)
starhold_web_library(starhold_web_png libpng16.a)
starhold_web_library(starhold_web_freetype libfreetype.a)
target_link_libraries(starhold_web_png INTERFACE starhold_web_z)
target_link_libraries(starhold_web_freetype INTERFACE starhold_web_png starhold_web_z)
starhold_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${STARHOLD_WEB_PREFIX}/include/SDL2")
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE starhold_web_freetype SDL2::SDL2)
