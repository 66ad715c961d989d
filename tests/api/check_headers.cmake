# SPDX-License-Identifier: MIT
# Compiles every public header on its own, with nothing but include/ (and the generated
# version header) on the include path: pcscreen.h as C99 and as C++20, the .hpp headers as
# C++20, all with -Wall -Wextra -Werror -pedantic. A header that needs src/ or another header
# it does not include fails here.
# Arguments: SOURCE_DIR, BINARY_DIR, C_COMPILER, CXX_COMPILER, WORK_DIR.
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB headers RELATIVE ${SOURCE_DIR}/include/pcscreen ${SOURCE_DIR}/include/pcscreen/*.h
     ${SOURCE_DIR}/include/pcscreen/*.hpp)
set(flags -Wall -Wextra -Werror -pedantic -fsyntax-only -I${SOURCE_DIR}/include
          -I${BINARY_DIR}/include)
set(failed 0)
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(languages cxx)
  if(header MATCHES "\\.h$")
    list(APPEND languages c)
  endif()
  foreach(language IN LISTS languages)
    if(language STREQUAL "c")
      set(unit ${WORK_DIR}/${name}.c)
      set(command ${C_COMPILER} -std=c99 ${flags} ${unit})
    else()
      set(unit ${WORK_DIR}/${name}.cpp)
      set(command ${CXX_COMPILER} -std=c++20 ${flags} ${unit})
    endif()
    file(WRITE ${unit} "#include \"pcscreen/${header}\"\n")
    execute_process(COMMAND ${command} RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      message("${header} does not compile on its own as ${language}:\n${errors}")
      set(failed 1)
    else()
      message(STATUS "${header} compiles on its own as ${language}")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "a public header does not compile on its own")
endif()
