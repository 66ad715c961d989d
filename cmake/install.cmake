# SPDX-License-Identifier: MIT
# Installation: the libraries with their headers, the CMake package (pcscreen::pcscreen,
# pcscreen::pcscreen_static), the pkg-config file, the pcscreen tool, the documentation and
# the examples.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PCSCREEN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pcscreen)

set(library_targets pcscreen_static)
if(TARGET pcscreen_shared)
  list(APPEND library_targets pcscreen_shared)
endif()
install(TARGETS ${library_targets} EXPORT pcscreenTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/pcscreen/pcscreen.h
              ${PROJECT_SOURCE_DIR}/include/pcscreen/pcscreen.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/far_ptr.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/drawing.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/keys.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/function_codes.hpp
              ${PROJECT_SOURCE_DIR}/include/pcscreen/records.hpp
              ${PROJECT_BINARY_DIR}/include/pcscreen/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pcscreen)

install(EXPORT pcscreenTargets NAMESPACE pcscreen:: DESTINATION ${PCSCREEN_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/pcscreenConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/pcscreenConfig.cmake
                              INSTALL_DESTINATION ${PCSCREEN_CMAKE_DIR})
# While the version is 0.x a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pcscreenConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pcscreenConfig.cmake
              ${PROJECT_BINARY_DIR}/pcscreenConfigVersion.cmake
        DESTINATION ${PCSCREEN_CMAKE_DIR})

# The pkg-config file finds its prefix from where it lies, so an installed tree can move.
file(RELATIVE_PATH PCSCREEN_PC_PREFIX_FROM_PCDIR
     ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PCSCREEN_PC_PREFIX_FROM_PCDIR "${PCSCREEN_PC_PREFIX_FROM_PCDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/pcscreen.pc.in ${PROJECT_BINARY_DIR}/pcscreen.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pcscreen.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(TARGET pcscreen)
  install(TARGETS pcscreen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NOTICE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN "build" EXCLUDE)

# Packages of the installed tree: `cpack` in a build directory makes a Debian package and a
# tarball of everything above.
set(CPACK_PACKAGE_NAME pcscreen)
set(CPACK_PACKAGE_VENDOR "pcscreen developers")
set(CPACK_PACKAGE_CONTACT "pcscreen developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "text-mode PC screen driver and the PC it runs on, as a C and C++ library")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpng16-16, libsdl2-2.0-0, libstdc++6, libc6")
include(CPack)
