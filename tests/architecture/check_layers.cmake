# SPDX-License-Identifier: MIT
# Fails when an include points from a lower layer into a higher one, when a source folder has no
# place in the layers, or when the driver's subsystems include each other in a loop.
#
# The layers, lowest first. Each unit names the units right below it; it may include those and
# everything they may include. A unit is a folder of src/ (pcscreen is include/pcscreen), and a
# file belongs to the longest unit its path starts with.
cmake_minimum_required(VERSION 3.25)
set(subsystems display screen windows graphics input sound)
string(REPLACE ";" "," subsystem_list "${subsystems}")
set(layers
    "pcscreen:"
    "simd:"
    "platform:pcscreen,simd"
    "state:platform"
    "display:state"
    "screen:state"
    "windows:state"
    "graphics:state"
    "input:state"
    "sound:state"
    "driver:${subsystem_list}"
    "pc:platform"
    "host:driver,pc"
    "live:host"
    "apps:live"
    "frontend/render:host"
    "frontend/render/recovery:frontend/render"
    "frontend/terminal/input:live,frontend/render"
    "frontend/terminal/output/graphics:frontend/render/recovery"
    "frontend/terminal/output:frontend/render,frontend/terminal/output/graphics"
    "frontend/terminal:frontend/terminal/input,frontend/terminal/output"
    "frontend/window:live,frontend/render"
    "frontend/web:frontend/window"
    "frontend/cli:apps,frontend/terminal,frontend/window"
    "cli:frontend/cli"
    "api:frontend/terminal,frontend/window,frontend/web"
    "frontend/web/page:frontend/cli,api")

set(units "")
foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 unit)
  set(below "")
  list(LENGTH parts count)
  if(count GREATER 1)
    list(GET parts 1 below)
    string(REPLACE "," ";" below "${below}")
  endif()
  set(allowed_${unit} ${unit})
  foreach(lower IN LISTS below)
    if(NOT DEFINED allowed_${lower})
      message(FATAL_ERROR "layer ${unit} names ${lower}, which is not below it")
    endif()
    list(APPEND allowed_${unit} ${allowed_${lower}})
  endforeach()
  list(REMOVE_DUPLICATES allowed_${unit})
  list(APPEND units ${unit})
endforeach()

# Longest units first, so that frontend/terminal/input wins over frontend/terminal.
set(by_length "")
foreach(length RANGE 40 1 -1)
  foreach(unit IN LISTS units)
    string(LENGTH "${unit}" unit_length)
    if(unit_length EQUAL length)
      list(APPEND by_length ${unit})
    endif()
  endforeach()
endforeach()

# The unit a path (relative to src/ or include/) belongs to, or "" for none.
function(unit_of path out)
  foreach(unit IN LISTS by_length)
    if(path MATCHES "^${unit}/")
      set(${out} ${unit} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(violations "")
set(peer_edges "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.hpp
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.c ${SOURCE_DIR}/include/*.hpp
     ${SOURCE_DIR}/include/*.h)
foreach(file IN LISTS files)
  string(REGEX REPLACE "^(src|include)/" "" path "${file}")
  unit_of("${path}" from)
  if(from STREQUAL "")
    string(APPEND violations "${file}: its folder has no place in the layers\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included
                         "${line}")
    unit_of("${included}" to)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()  # a header of the same unit, or of the system or a library
    endif()
    list(FIND subsystems ${from} from_subsystem)
    list(FIND subsystems ${to} to_subsystem)
    if(from_subsystem GREATER -1 AND to_subsystem GREATER -1)
      if(NOT DEFINED edge_${from}_${to})
        set(edge_${from}_${to} "${file}: ${line}")
        list(APPEND peer_edges "${from}>${to}")
      endif()
      continue()
    endif()
    list(FIND allowed_${from} ${to} found)
    if(found EQUAL -1)
      string(APPEND violations "${file}: ${line}  (${from} may not include ${to})\n")
    endif()
  endforeach()
endforeach()

# Among the subsystems, peel off every one that includes no peer still left, or that no peer
# still left includes; what remains includes its peers in a loop.
set(left ${subsystems})
set(peeled TRUE)
while(peeled)
  set(peeled FALSE)
  foreach(unit IN LISTS left)
    set(includes_left FALSE)
    set(included_by_left FALSE)
    foreach(other IN LISTS left)
      if(DEFINED edge_${unit}_${other})
        set(includes_left TRUE)
      endif()
      if(DEFINED edge_${other}_${unit})
        set(included_by_left TRUE)
      endif()
    endforeach()
    if(NOT includes_left OR NOT included_by_left)
      list(REMOVE_ITEM left ${unit})
      set(peeled TRUE)
      break()
    endif()
  endforeach()
endwhile()
if(left)
  string(APPEND violations "the subsystems ${left} include each other in a loop:\n")
  foreach(unit IN LISTS left)
    foreach(other IN LISTS left)
      if(DEFINED edge_${unit}_${other})
        string(APPEND violations "  ${unit} -> ${other}, e.g. ${edge_${unit}_${other}}\n")
      endif()
    endforeach()
  endforeach()
endif()

if(violations)
  message(FATAL_ERROR "includes against the layers:\n${violations}")
endif()
list(LENGTH files file_count)
message(STATUS "layers: ${file_count} files clean; subsystem includes: ${peer_edges}")
