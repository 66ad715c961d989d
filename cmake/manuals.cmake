# SPDX-License-Identifier: MIT
# The pcscreen tool's manual pages (pcscreen(1) and pcscreen-COMMAND(1)) and its bash
# completion, made at build time from the tool's own --help by help2man and
# generate_manuals.py, so that they name exactly the commands and options the tool has.
if(NOT TARGET pcscreen)
  return()
endif()
find_program(PCSCREEN_HELP2MAN help2man)
find_package(Python3 COMPONENTS Interpreter)
if(NOT PCSCREEN_HELP2MAN OR NOT Python3_Interpreter_FOUND)
  message(STATUS "help2man or python3 is missing: no manual pages and no bash completion")
  return()
endif()

set(PCSCREEN_MANUALS_DIR ${PROJECT_BINARY_DIR}/manuals)
set(manuals_stamp ${PCSCREEN_MANUALS_DIR}/stamp)
add_custom_command(
  OUTPUT ${manuals_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PCSCREEN_MANUALS_DIR}/man1
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/generate_manuals.py
          $<TARGET_FILE:pcscreen> ${PCSCREEN_MANUALS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${manuals_stamp}
  DEPENDS pcscreen ${PROJECT_SOURCE_DIR}/cmake/generate_manuals.py
  COMMENT "Writing pcscreen's manual pages and bash completion from its --help"
  VERBATIM)
add_custom_target(pcscreen_manuals ALL DEPENDS ${manuals_stamp})

install(DIRECTORY ${PCSCREEN_MANUALS_DIR}/man1 DESTINATION ${CMAKE_INSTALL_MANDIR})
install(FILES ${PCSCREEN_MANUALS_DIR}/completion/pcscreen
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
