# The module's resources: tools/resgen draws the built-in pictures and writes them, with the
# icon, the cursors and the alarm wave, as a generated source of the platform layer. Only the
# generator is kept in the tree, never its output.
function(drovikan_resources)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/resgen/*.cpp)
  add_executable(drovikan_resgen ${sources})
  target_include_directories(drovikan_resgen PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(drovikan_resgen PRIVATE PkgConfig::CAIRO m)
  # A build tool: its output is checked by the tests, and the font libraries it draws text with
  # keep caches that a leak checker would report.
  target_compile_options(drovikan_resgen PRIVATE -fno-sanitize=all)
  target_link_options(drovikan_resgen PRIVATE -fno-sanitize=all)
  set(out ${PROJECT_BINARY_DIR}/generated/embedded_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
    COMMAND drovikan_resgen ${out}
    DEPENDS drovikan_resgen
    COMMENT "Drawing the built-in pictures")
  target_sources(drovikan_platform_objects PRIVATE ${out})
endfunction()
