# SPDX-License-Identifier: MIT
# Programs for the browser (the web preset): the link options every module that runs live on a
# page needs, and pcscreen_add_web_program(), which builds a C or C++ program against the
# library as an ES module (NAME.mjs with NAME.wasm) that the npm package's run() starts on a
# canvas.

# Asyncify lets the run loop's wait for input hand control back to the browser (a program
# blocks in its key reads); the memory grows up to a bound, never without one.
set(PCSCREEN_WEB_LIVE_OPTIONS
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sMAXIMUM_MEMORY=268435456 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0 -sINVOKE_RUN=0)
# What the package's JavaScript reaches in every such module.
set(PCSCREEN_WEB_RUNTIME_METHODS
    ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS,HEAPU8,HEAP16,HEAPU16,HEAP32,HEAPU32)

# pcscreen_add_web_program(TARGET SOURCES... [OUTPUT_NAME NAME]): the program's main() (which
# calls pcscreen_main or pcscreen_run_window) runs when the page starts the module; with no
# options it runs live on the page, which is its window. The module is made by its default
# export, as `import createProgram from './NAME.mjs'`.
function(pcscreen_add_web_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_NAME" "")
  if(NOT arg_OUTPUT_NAME)
    set(arg_OUTPUT_NAME ${target})
  endif()
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE pcscreen_static)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${arg_OUTPUT_NAME} SUFFIX ".mjs")
  target_link_options(${target} PRIVATE
    ${PCSCREEN_WEB_OPTIMISE} -sMODULARIZE=1 -sEXPORT_ES6=1 -sENVIRONMENT=web,node
    ${PCSCREEN_WEB_LIVE_OPTIONS} -sFILESYSTEM=1
    "--extern-pre-js=${PROJECT_SOURCE_DIR}/src/frontend/web/node_shim.js"
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=${PCSCREEN_WEB_RUNTIME_METHODS}")
  pcscreen_web_shrink(${target})
endfunction()

# The module's code shrunk once more after the link: binaryen's size optimisation over the whole
# linked module, after the exceptions' and Asyncify's instrumentation, takes a tenth off the
# module without slowing its frames (docs/PERFORMANCE.md). The features are those the module is
# built with: a new one in the module fails the step instead of passing unchecked.
find_program(PCSCREEN_WASM_OPT wasm-opt REQUIRED)
function(pcscreen_web_shrink target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PCSCREEN_WASM_OPT} -Oz --mvp-features --enable-simd --enable-sign-ext
            --enable-mutable-globals $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm
            -o $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm
    VERBATIM)
endfunction()
