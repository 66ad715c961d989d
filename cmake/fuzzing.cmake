# SPDX-License-Identifier: MIT
# The fuzz preset: every target instrumented for libFuzzer's coverage and built with
# AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets link libFuzzer itself.
option(PCSCREEN_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(PCSCREEN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PCSCREEN_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  target_compile_options(pcscreen_warnings INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                     -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(pcscreen_warnings INTERFACE -fsanitize=address,undefined)
endif()
