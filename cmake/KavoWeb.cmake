# The web build (preset "web", emscripten): the pure libraries and the page that binds them.
foreach(component numbers files languages engine figure)
  add_subdirectory(kavo/${component})
endforeach()
if(EXISTS ${PROJECT_SOURCE_DIR}/kavo/session/CMakeLists.txt)
  add_subdirectory(kavo/session)
endif()
add_subdirectory(kavo/web)
kavo_check_purity()
