# The companion server: the library with its logic (tests start it in-process) and the starhold-server executable.
add_library(starhold_server_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/companion_server.cpp ${CMAKE_CURRENT_LIST_DIR}/companion_server.h
  ${CMAKE_CURRENT_LIST_DIR}/content_folder.cpp ${CMAKE_CURRENT_LIST_DIR}/content_folder.h
  ${CMAKE_CURRENT_LIST_DIR}/reported_clock.cpp ${CMAKE_CURRENT_LIST_DIR}/reported_clock.h
  ${CMAKE_CURRENT_LIST_DIR}/request_log.cpp ${CMAKE_CURRENT_LIST_DIR}/request_log.h
  ${CMAKE_CURRENT_LIST_DIR}/routes.cpp ${CMAKE_CURRENT_LIST_DIR}/routes.h
  ${CMAKE_CURRENT_LIST_DIR}/server_options.cpp ${CMAKE_CURRENT_LIST_DIR}/server_options.h
  ${CMAKE_CURRENT_LIST_DIR}/time_text.cpp ${CMAKE_CURRENT_LIST_DIR}/time_text.h)
starhold_target_defaults(starhold_server_lib)
target_link_libraries(starhold_server_lib PUBLIC PkgConfig::HTTPLIB Threads::Threads)
# The content folder of this source tree is the default; --content overrides it.
target_compile_definitions(starhold_server_lib PRIVATE
  STARHOLD_DEFAULT_CONTENT_DIR="${STARHOLD_ASSETS_DIR}/content")

add_executable(starhold-server ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
starhold_target_defaults(starhold-server)
target_link_libraries(starhold-server PRIVATE starhold_server_lib)
