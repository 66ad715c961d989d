# SPDX-License-Identifier: MIT
# The shared library exports the public interface and nothing else: every defined dynamic
# symbol is a C function pcscreen_*, a member of pcscreen::Session or pcscreen::Error,
# pcscreen::adapter_from_name and run_main, the type information of pcscreen::Error, or the
# version node.
# Arguments: NM, LIBRARY, HEADER, CASES (the C test's files, which must call every function).
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(public 0)
set(internal "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "^[0-9a-f]* *[A-Za-z] " "" symbol "${line}")
  string(REGEX REPLACE "@@?PCSCREEN_0$" "" symbol "${symbol}")
  if(symbol MATCHES "^pcscreen_[a-z0-9_]+$"
     OR symbol MATCHES "^pcscreen::Session::(Session|~Session|operator=|[a-z_]+)(\\[abi:cxx11\\])?\\("
     OR symbol MATCHES "^pcscreen::Error::(Error|~Error)\\("
     OR symbol MATCHES "^pcscreen::(adapter_from_name|run_main)\\("
     OR symbol MATCHES "^(typeinfo|typeinfo name|vtable) for pcscreen::Error$"
     OR symbol STREQUAL "PCSCREEN_0")
    math(EXPR public "${public} + 1")
  else()
    string(APPEND internal "  ${symbol}\n")
  endif()
endforeach()
if(NOT internal STREQUAL "")
  message(FATAL_ERROR "${LIBRARY} exports symbols outside the public interface:\n${internal}")
endif()
# Every function pcscreen.h declares must be there.
file(READ ${HEADER} header)
set(cases "")
foreach(file IN LISTS CASES)
  file(READ ${file} text)
  string(APPEND cases "${text}")
endforeach()
string(REGEX MATCHALL "PCSCREEN_API[^;(]*[ *](pcscreen_[a-z0-9_]+)\\(" declarations "${header}")
set(declared 0)
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE ".*[ *](pcscreen_[a-z0-9_]+)\\($" "\\1" function "${declaration}")
  math(EXPR declared "${declared} + 1")
  if(NOT listing MATCHES "[ \n]${function}(@|\n)")
    message(FATAL_ERROR "${LIBRARY} does not export ${function}, which pcscreen.h declares")
  endif()
  # The C test calls every one of them.
  if(NOT cases MATCHES "${function}\\(")
    message(FATAL_ERROR "the C test (${CASES}) never calls ${function}")
  endif()
endforeach()
if(declared LESS 50)
  message(FATAL_ERROR "only ${declared} functions found in ${HEADER}")
endif()
message(STATUS "${public} public symbols exported, nothing else")
