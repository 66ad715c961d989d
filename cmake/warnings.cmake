# SPDX-License-Identifier: MIT
# Warnings for every project target; -Werror in CI.
add_library(pcscreen_warnings INTERFACE)
target_compile_options(pcscreen_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                   -Wnon-virtual-dtor -Wold-style-cast)
if(PCSCREEN_WERROR)
  target_compile_options(pcscreen_warnings INTERFACE -Werror)
endif()
if(PCSCREEN_SANITIZE)
  target_compile_options(pcscreen_warnings INTERFACE -fsanitize=address,undefined
                                                     -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(pcscreen_warnings INTERFACE -fsanitize=address,undefined)
endif()
