# SDL2 from the web prefix (static, no threads).
include(${CMAKE_CURRENT_LIST_DIR}/web_library.cmake)
starhold_web_library(SDL2::SDL2 libSDL2.a "${STARHOLD_WEB_PREFIX}/include/SDL2" "${STARHOLD_WEB_PREFIX}/include")
