include(GoogleTest)

# vistrel_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per behaviour area, its cases registered with CTest.
function(vistrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "VISTREL_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# vistrel_library(<name> <STATIC|INTERFACE> SOURCES <files...> DEPS <targets...>)
# A layer's library; includes are written from the repository root ("dsp/MinMax.h").
function(vistrel_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(kind STREQUAL "INTERFACE")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()
