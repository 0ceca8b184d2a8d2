# glm's headers, copied into the web prefix from Debian's package.
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED GLOBAL)
  target_include_directories(glm::glm SYSTEM INTERFACE "${STARHOLD_WEB_PREFIX}/include")
endif()
