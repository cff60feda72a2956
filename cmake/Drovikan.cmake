# Build helpers. Sources are found by folder, so adding a file needs no edit here:
#  - every layer folder (core/, net/, ...) is one static library drovikan_<folder>, built from
#    all .cpp files below it; platform/ is the shared library libdrovikan_platform.so;
#  - every folder under tests/ that holds .cpp files is one GoogleTest binary,
#    test_<path>, linked with the layer named by its first path component;
#  - every .cpp in bench/ is one Google Benchmark binary; every .cpp in fuzz/ one fuzzer.

set(DROVIKAN_LAYERS "" CACHE INTERNAL "")
# The platform library's version; its soname carries the major number.
set(DROVIKAN_PLATFORM_VERSION 1.0)
set(DROVIKAN_OBJECT_LIBS "" CACHE INTERNAL "")

function(drovikan_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/${name}/x11/")
  set(includes ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  if(name STREQUAL "platform")
    _drovikan_platform_library("${sources}" "${includes}" "${ARG_DEPS}")
  elseif(sources)
    # The objects are built once and go both into the layer's archive and into libdrovikan.so.
    add_library(drovikan_${name}_objects OBJECT ${sources})
    target_include_directories(drovikan_${name}_objects PUBLIC ${includes})
    target_link_libraries(drovikan_${name}_objects PUBLIC ${ARG_DEPS})
    add_library(drovikan_${name} STATIC $<TARGET_OBJECTS:drovikan_${name}_objects>)
    target_include_directories(drovikan_${name} PUBLIC ${includes})
    target_link_libraries(drovikan_${name} PUBLIC ${ARG_DEPS})
    set(DROVIKAN_OBJECT_LIBS ${DROVIKAN_OBJECT_LIBS} drovikan_${name}_objects CACHE INTERNAL "")
  else()
    add_library(drovikan_${name} INTERFACE)
    target_include_directories(drovikan_${name} INTERFACE ${includes})
    target_link_libraries(drovikan_${name} INTERFACE ${ARG_DEPS})
  endif()
  set(DROVIKAN_LAYERS ${DROVIKAN_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# libdrovikan_platform.so: the stand-ins for the system the control runs on, one shared library
# that the control module and its host both link, so that they share one message queue per
# thread, one component runtime and one registry. It exports its whole API, as a system library
# does; a host includes the host-facing headers that cmake/Install.cmake names.
function(_drovikan_platform_library sources includes deps)
  add_library(drovikan_platform_objects OBJECT ${sources})
  target_include_directories(drovikan_platform_objects PUBLIC ${includes})
  target_link_libraries(drovikan_platform_objects PUBLIC ${deps})
  add_library(drovikan_platform SHARED $<TARGET_OBJECTS:drovikan_platform_objects>)
  target_include_directories(drovikan_platform PUBLIC ${includes})
  target_link_libraries(drovikan_platform PUBLIC ${deps})
  set_target_properties(drovikan_platform PROPERTIES VERSION ${DROVIKAN_PLATFORM_VERSION} SOVERSION 1)
  _drovikan_no_undefined(drovikan_platform)
endfunction()

# Shared libraries name every library they need. Not with sanitizers: clang leaves the runtime's
# symbols to the executable.
function(_drovikan_no_undefined target)
  if(NOT DROVIKAN_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# libdrovikan.so: the whole control, one shared library over the platform library. It is built
# from the layers' objects, so every static object and start-up hook comes along, and it exports
# the four entry points of an in-process server only (module/exports.map); everything else binds
# inside the module.
function(drovikan_module)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/module/*.cpp)
  set(objects "")
  foreach(lib ${DROVIKAN_OBJECT_LIBS})
    list(APPEND objects $<TARGET_OBJECTS:${lib}>)
  endforeach()
  set(map ${PROJECT_SOURCE_DIR}/module/exports.map)
  # The layers' objects first: their static initialisers run before the module's constructor.
  add_library(drovikan SHARED ${objects} ${sources})
  target_include_directories(drovikan PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(drovikan PRIVATE drovikan_platform drovikan_deps_platform drovikan_deps_net drovikan_deps_json)
  # Once loaded, the module stays mapped until the process ends (dlclose leaves it in place): its
  # process-lifetime objects, timers and threads are not made to outlive an unmapping. Its
  # destructor runs at exit.
  target_link_options(drovikan PRIVATE -Wl,--version-script=${map} -Wl,-z,nodelete)
  set_target_properties(drovikan PROPERTIES LINK_DEPENDS ${map})
  _drovikan_no_undefined(drovikan)
  # The module's version (module/version.h) on the file: libdrovikan.so.1.1.4.110.
  set_target_properties(drovikan PROPERTIES VERSION 1.1.4.110 SOVERSION 1)
endfunction()

# Test-only helpers shared by the test binaries live in tests/support as headers, so that each
# test binary links only the layer it tests.
function(_drovikan_testsupport)
  add_library(drovikan_testsupport INTERFACE)
  target_include_directories(drovikan_testsupport INTERFACE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(drovikan_testsupport INTERFACE GTest::gtest)
  target_compile_definitions(drovikan_testsupport INTERFACE
    DROVIKAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DROVIKAN_BINARY_DIR="${PROJECT_BINARY_DIR}"
    DROVIKAN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endfunction()

function(drovikan_tests)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  _drovikan_testsupport()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)
  set(dirs "")
  foreach(src ${all})
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
    if(rel MATCHES "^(support|fixtures)(/|$)")
      continue()
    endif()
    string(REPLACE "/" "_" name "test_${rel}")
    string(REGEX REPLACE "/.*" "" top "${rel}")
    if(top STREQUAL "module")
      set(under_test drovikan_platform)  # the module is loaded at run time, as a host loads it
    elseif(top IN_LIST DROVIKAN_LAYERS)
      set(under_test drovikan_${top})
    else()
      set(under_test drovikan_control)   # end-to-end and cross-layer tests
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${under_test} drovikan_testsupport GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    if(EXISTS ${dir}/needs-module)
      add_dependencies(${name} drovikan)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "${top}" TIMEOUT 300)
  endforeach()
  # Every layer includes only the layers below it.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME LayerIncludes COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/checklayers ${PROJECT_SOURCE_DIR})
endfunction()

function(drovikan_benchmarks)
  find_package(benchmark REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_link_libraries(bench_${stem} PRIVATE drovikan_control benchmark::benchmark)
  endforeach()
endfunction()

function(drovikan_fuzzers)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(fuzz_${stem} ${src})
    target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${stem} PRIVATE drovikan_control)
  endforeach()
endfunction()

# Programs under tools/ that have a CMakeLists.txt of their own (the host program, image sheet).
function(drovikan_tools)
  file(GLOB lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*/CMakeLists.txt)
  foreach(l ${lists})
    get_filename_component(dir ${l} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
