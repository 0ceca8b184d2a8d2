# Declares an imported static library of the web prefix by its archive path, once.
function(starhold_web_library target archive)
  if(TARGET ${target})
    return()
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${STARHOLD_WEB_PREFIX}/lib/${archive}")
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()
