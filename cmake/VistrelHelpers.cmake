include(GoogleTest)

# vistrel_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per behaviour area, its cases registered with CTest. Cases of suites named
# X11… use the one X display (windows on its screen, the pointer): they never run at the same time.
function(vistrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    TEST_FILTER "-X11*"
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "VISTREL_BUILD_DIR=${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    TEST_FILTER "X11*"
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "VISTREL_BUILD_DIR=${PROJECT_BINARY_DIR}" RESOURCE_LOCK x11_display)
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

# vistrel_layer(<name> DEPS <targets...>)
# The library of the folder it is called from: every .cpp file in it; header-only while it has none.
function(vistrel_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    vistrel_library(${name} STATIC SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    vistrel_library(${name} INTERFACE DEPS ${ARG_DEPS})
  endif()
endfunction()

# vistrel_layer_tests(<name> LIBS <targets...>)
# One test program of every .cpp file in the folder it is called from.
function(vistrel_layer_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    vistrel_test(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  endif()
endfunction()
