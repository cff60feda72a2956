# What `cmake --install` puts under the prefix, for a host of the control:
#   lib/libdrovikan_platform.so*         the platform library a host links
#   lib/drovikan/libdrovikan.so*         the control module, loaded through the registry
#   bin/drovikan-register                registers the module into the registry stand-in
#   include/drovikan/...                 the host-facing headers, at their paths in the tree
#   lib/pkgconfig/drovikan.pc            `pkg-config --cflags --libs drovikan`
# The host-facing headers are named below; the headers they include come along.

set(DROVIKAN_HOST_HEADERS
  platform/com/host.h             # create by ProgID, advise, invoke by name, an event sink
  platform/com/creation.h
  platform/com/connectionpoint.h
  platform/com/dispatch.h
  platform/com/variant.h
  platform/com/bstr.h
  platform/registry/registry.h
  platform/win/window.h           # windows, the message loop, timers
  platform/win/codepage.h         # UTF-16 and UTF-8
  platform/gdi/gdi.h              # painting: device contexts and bitmaps
  control/drovikanevents.h        # the control's identities and its event lists
)

# The headers and every header of the tree they include, transitively (paths relative to the
# source folder). Each header read is a configure dependency, so a changed include list changes
# the installed set at the next build.
function(_drovikan_header_closure out)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST seen OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      continue()
    endif()
    list(APPEND seen ${header})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(drovikan_install)
  set(moduledir ${CMAKE_INSTALL_LIBDIR}/drovikan)
  file(RELATIVE_PATH module_to_lib /prefix/${moduledir} /prefix/${CMAKE_INSTALL_LIBDIR})
  file(RELATIVE_PATH bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(drovikan PROPERTIES INSTALL_RPATH "$ORIGIN/${module_to_lib}")
  set_target_properties(drovikan_register PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  install(TARGETS drovikan_platform LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(TARGETS drovikan LIBRARY DESTINATION ${moduledir})
  install(TARGETS drovikan_register RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  _drovikan_header_closure(headers ${DROVIKAN_HOST_HEADERS})
  foreach(header ${headers})
    get_filename_component(dir ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/drovikan/${dir})
  endforeach()

  # The prefix is found from the file's own place, so the installed set can move.
  set(pcdir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  file(RELATIVE_PATH PC_TO_PREFIX /prefix/${pcdir} /prefix)
  string(REGEX REPLACE "/$" "" PC_TO_PREFIX "${PC_TO_PREFIX}")
  set(PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
  set(PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
  set(PC_MODULEDIR ${moduledir})
  set(PC_BINDIR ${CMAKE_INSTALL_BINDIR})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/drovikan.pc.in ${PROJECT_BINARY_DIR}/drovikan.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/drovikan.pc DESTINATION ${pcdir})
endfunction()

# The installed set, built against and run as a host would (needs the stand-in server's Python).
function(drovikan_install_test)
  set(flags "")
  if(DROVIKAN_SANITIZE)
    set(flags "-fsanitize=${DROVIKAN_SANITIZE}")
  endif()
  add_test(NAME InstalledHost.BuildsAgainstTheInstalledFilesAndLogsIn
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/installtest.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
            ${CMAKE_CXX_COMPILER} "${flags}")
  set_tests_properties(InstalledHost.BuildsAgainstTheInstalledFilesAndLogsIn PROPERTIES LABELS install TIMEOUT 300)
endfunction()

