# Helpers that every target of ours uses, so warnings and purity rules are set per target.

# kavo_warnings(<target>): the warning set of our own code.
function(kavo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wsign-conversion -Wnull-dereference -Wformat=2
                                           -Wcast-qual -Wdouble-promotion)
  # These four mean something only to C++.
  set(cxx_only -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor -Wextra-semi)
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${cxx_only}>")
  if(KAVO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kavo_forbid_qt(<target>): a library that must never link Qt. kavo_check_purity() checks, at
# generate time over the whole link closure of the target.
function(kavo_forbid_qt target)
  set_property(GLOBAL APPEND PROPERTY KAVO_PURE_TARGETS ${target})
endfunction()

function(kavo_check_purity)
  get_property(pure GLOBAL PROPERTY KAVO_PURE_TARGETS)
  foreach(target IN LISTS pure)
    set(seen "")
    set(queue ${target})
    while(queue)
      list(POP_FRONT queue current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt[0-9]*::")
        message(FATAL_ERROR "${target} must not link Qt, but reaches ${current}")
      endif()
      if(TARGET ${current})
        get_target_property(libs ${current} LINK_LIBRARIES)
        get_target_property(ilibs ${current} INTERFACE_LINK_LIBRARIES)
        foreach(lib IN LISTS libs ilibs)
          if(lib AND NOT lib MATCHES "NOTFOUND$" AND NOT lib MATCHES "^\\$<")
            list(APPEND queue ${lib})
          endif()
        endforeach()
      endif()
    endwhile()
  endforeach()
endfunction()

# kavo_gtest(<name> SOURCES ... LIBS ...): a GoogleTest executable registered with ctest.
# Each parameterised case is named by its test's name generator alone: NO_PRETTY_VALUES
# keeps the printed parameter (raw bytes for a plain struct) out of the ctest name.
function(kavo_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_20)
  kavo_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()

# With XDG_RUNTIME_DIR unset, Qt makes a runtime folder in the temporary folder and leaves it
# there; Qt tests get this one in the build tree instead.
set(KAVO_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${KAVO_TEST_RUNTIME_DIR})
file(CHMOD ${KAVO_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# kavo_qtest(<name> SOURCES ... LIBS ... [ENV ...]): a Qt Test executable registered with
# ctest, run on the offscreen platform unless ENV says otherwise.
function(kavo_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_20)
  kavo_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_ENV)
    set(ARG_ENV QT_QPA_PLATFORM=offscreen)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
                                          "${ARG_ENV};XDG_RUNTIME_DIR=${KAVO_TEST_RUNTIME_DIR}")
endfunction()
