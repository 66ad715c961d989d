# SPDX-License-Identifier: MIT
# Installation: the libraries with their headers, the CMake package (pcscreen::pcscreen,
# pcscreen::pcscreen_static), the pkg-config files, the pcscreen tool with its manual pages and
# bash completion, the documentation and the examples. packaging/debian/ turns the installed
# tree into Debian packages (docs/PACKAGING.md).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PCSCREEN_LICENSE "MIT")
set(PCSCREEN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pcscreen)

# Each library has its own export set, so that the package can offer the shared library
# without asking for what only the static archive needs (libpng and SDL2 at link time).
install(TARGETS pcscreen_static EXPORT pcscreenStaticTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT pcscreenStaticTargets NAMESPACE pcscreen:: DESTINATION ${PCSCREEN_CMAKE_DIR})
if(TARGET pcscreen_shared)
  install(TARGETS pcscreen_shared EXPORT pcscreenTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
  # The link name belongs to the development files, the versioned name to the runtime.
  install(TARGETS pcscreen_shared LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_ONLY)
  install(EXPORT pcscreenTargets NAMESPACE pcscreen:: DESTINATION ${PCSCREEN_CMAKE_DIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/include/pcscreen/pcscreen.h
              ${PROJECT_SOURCE_DIR}/include/pcscreen/pcscreen.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/far_ptr.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/drawing.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/keys.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/popup_steps.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/function_codes.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/records.hpp
              ${PROJECT_BINARY_DIR}/include/pcscreen/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pcscreen)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/pcscreenConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/pcscreenConfig.cmake
                              INSTALL_DESTINATION ${PCSCREEN_CMAKE_DIR})
# While the version is 0.x a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pcscreenConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pcscreenConfig.cmake
              ${PROJECT_BINARY_DIR}/pcscreenConfigVersion.cmake
        DESTINATION ${PCSCREEN_CMAKE_DIR})

# The pkg-config files name the prefix the tree is installed to (`cmake --install --prefix`
# may choose another than the configured one), so they are written at install time: plain
# absolute paths, which pkg-config recognises and drops when they are the system's own.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(PCSCREEN_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(PCSCREEN_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
foreach(pc_name pcscreen pcscreen-static)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc_name}.pc.in
                 ${PROJECT_BINARY_DIR}/pkgconfig/${pc_name}.pc.in @ONLY)
endforeach()
install(CODE "
  foreach(pc_name pcscreen pcscreen-static)
    file(READ \"${PROJECT_BINARY_DIR}/pkgconfig/\${pc_name}.pc.in\" pc_text)
    string(REPLACE \"%PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc_text \"\${pc_text}\")
    file(WRITE \"${PROJECT_BINARY_DIR}/pkgconfig/installed/\${pc_name}.pc\" \"\${pc_text}\")
  endforeach()")
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/installed/pcscreen.pc
              ${PROJECT_BINARY_DIR}/pkgconfig/installed/pcscreen-static.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(TARGET pcscreen)
  install(TARGETS pcscreen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NOTICE
              ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN "build" EXCLUDE)
