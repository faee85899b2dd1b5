# The layers of src/ point down only. Every #include "..." of a file under
# src/ must name a header of the file's own folder or of a folder that the
# table below lets that folder use.
#
#   cmake -DSOURCE_DIR=<folder holding src/> -P cmake/CheckLayers.cmake
#
# How the table reads. Each row is "folder|uses": a folder of src/ ("." is
# src/ itself, the desktop entry point), a bar, then the folders it uses
# directly, separated by commas (nothing after the bar: it uses none). A
# folder may include from what it uses, from what those use, and so on
# down; platform/base (the house assert) lies beneath every folder and is
# never listed. So a row names only its direct edges: "app|views" lets app
# include views and everything views may include.
#
# A new folder is a new row, with the folders its own files include and
# that no other edge of the row already brings. The check refuses:
#   - an include that the table does not allow (one that points up),
#   - a circle in the table (a folder that would reach itself),
#   - an edge that no include needs (drop it, and its link),
#   - a row whose folder holds no file, or a file whose folder has no row,
#   - a plonkaro_library(name folder deps...) line of CMakeLists.txt whose
#     libraries differ from the row's direct edges: a library links what
#     its folder uses, so that includes and links say the same. (The two
#     entry points, "." and web, are linked outside plonkaro_library.)
#
# A test gives a tree and a table of its own: -DLAYER_TABLE_FILE=<file that
# sets layer_table> and -DLINKS_FILE=<file of plonkaro_library lines>.
set(layer_table
  "platform/base|"
  "platform/runtime|"
  "platform/geometry|"
  "platform/store|"
  "config|"
  "platform/raster|platform/geometry"
  "platform/display|platform/raster,platform/runtime"
  "platform/render|platform/display"
  "platform/ui|platform/display"
  "platform/audio|"
  "platform/store/sqlite|platform/store"
  "platform/store/browser|platform/store"
  "platform/services|platform/ui,platform/store"
  "art|platform/raster,platform/audio"
  "views|config,art,platform/ui,platform/store,platform/audio,platform/services"
  "app|views"
  "inspect|app"
  "shell|app,platform/render"
  "web|shell,inspect,platform/store/browser"
  ".|shell,platform/store/sqlite"
)
# The folder beneath every other.
set(layer_floor "platform/base")

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Set SOURCE_DIR to the folder that holds src/")
endif()
if(LAYER_TABLE_FILE)
  include(${LAYER_TABLE_FILE})
endif()
if(NOT DEFINED LINKS_FILE)
  set(LINKS_FILE ${SOURCE_DIR}/CMakeLists.txt)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(src ${SOURCE_DIR}/src)
get_filename_component(links_name "${LINKS_FILE}" NAME)
set(problems "")

# The rows: folders, and each folder's direct edges in uses_<folder>.
set(folders "")
foreach(row ${layer_table})
  string(FIND "${row}" "|" bar)
  if(bar EQUAL -1)
    message(FATAL_ERROR "The row \"${row}\" of the table of layers has no bar (folder|uses)")
  endif()
  string(SUBSTRING "${row}" 0 ${bar} folder)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${row}" ${after} -1 uses)
  string(REPLACE "," ";" uses "${uses}")
  if("${folder}" IN_LIST folders)
    list(APPEND problems "the table of layers has two rows for ${folder}")
  endif()
  list(APPEND folders "${folder}")
  set("uses_${folder}" ${uses})
endforeach()
foreach(folder ${folders})
  foreach(used ${uses_${folder}})
    if(used STREQUAL layer_floor)
      list(APPEND problems "the row of ${folder} lists ${layer_floor}, which lies beneath every folder: drop it")
    elseif(NOT "${used}" IN_LIST folders)
      list(APPEND problems "the row of ${folder} uses ${used}, which has no row of its own")
    endif()
  endforeach()
endforeach()

# What a folder may reach through the table: reach_<folder>. A folder that
# reaches itself closes a circle, reported with the way round it.
foreach(folder ${folders})
  set(reach "")
  set(queue ${uses_${folder}})
  foreach(used ${queue})
    set("came_from_${used}" "${folder}")
  endforeach()
  while(queue)
    list(POP_FRONT queue next)
    if("${next}" IN_LIST reach OR NOT "${next}" IN_LIST folders)
      continue()
    endif()
    list(APPEND reach "${next}")
    foreach(used ${uses_${next}})
      if(NOT "${used}" IN_LIST reach)
        list(APPEND queue "${used}")
        if(NOT DEFINED "came_from_${used}")
          set("came_from_${used}" "${next}")
        endif()
      endif()
    endforeach()
  endwhile()
  if("${folder}" IN_LIST reach)
    set(way "${folder}")
    set(at "${came_from_${folder}}")
    while(NOT at STREQUAL folder)
      list(PREPEND way "${at}")
      set(at "${came_from_${at}}")
    endwhile()
    list(JOIN way " -> " way)
    list(APPEND problems "the table of layers has a circle: ${folder} -> ${way}")
  endif()
  foreach(node ${folders})
    unset("came_from_${node}")
  endforeach()
  set("reach_${folder}" ${reach})
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The table of layers (cmake/CheckLayers.cmake) is not sound:\n  ${text}")
endif()

# Every include, and the folders each folder includes from: included_<folder>.
file(GLOB_RECURSE files RELATIVE ${src} ${src}/*.h ${src}/*.hpp ${src}/*.cpp ${src}/*.in)
list(SORT files)
set(folders_with_files "")
foreach(file ${files})
  get_filename_component(folder "${file}" DIRECTORY)
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  if(NOT "${folder}" IN_LIST folders)
    list(APPEND problems "${file}: the folder ${folder} is not in the table of layers (cmake/CheckLayers.cmake)")
    continue()
  endif()
  list(APPEND folders_with_files "${folder}")
  file(STRINGS ${src}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    # A name is looked up beside the including file first, then under src/.
    if(EXISTS ${src}/${folder}/${included})
      get_filename_component(target "${folder}/${included}" DIRECTORY)
    else()
      get_filename_component(target "${included}" DIRECTORY)
    endif()
    if(target STREQUAL "")
      set(target ".")
    endif()
    cmake_path(NORMAL_PATH target)
    string(REGEX REPLACE "/$" "" target "${target}")
    if(target STREQUAL folder OR target STREQUAL layer_floor)
      continue()
    endif()
    if(NOT "${target}" IN_LIST "reach_${folder}")
      list(APPEND problems "${file}: #include \"${included}\" reaches ${target}, which ${folder} may not use")
    endif()
    list(APPEND "included_${folder}" "${target}")
  endforeach()
endforeach()

# Every edge carries an include: the folder includes from the edge's end
# directly, or from something only that edge brings within reach.
foreach(folder ${folders})
  if(NOT "${folder}" IN_LIST folders_with_files)
    if(NOT folder STREQUAL layer_floor)
      list(APPEND problems "the table of layers has a row for ${folder}, but src/${folder} holds no file")
    endif()
    continue()
  endif()
  foreach(used ${uses_${folder}})
    set(needed FALSE)
    if("${used}" IN_LIST "included_${folder}")
      set(needed TRUE)
    else()
      set(without "")
      foreach(other ${uses_${folder}})
        if(NOT other STREQUAL used)
          list(APPEND without "${other}" ${reach_${other}})
        endif()
      endforeach()
      foreach(target ${included_${folder}})
        if("${target}" IN_LIST "reach_${folder}" AND NOT "${target}" IN_LIST without)
          set(needed TRUE)
          break()
        endif()
      endforeach()
    endif()
    if(NOT needed)
      list(APPEND problems "the table lets ${folder} use ${used}, but no include of ${folder} needs that: drop the edge and its link")
    endif()
  endforeach()
endforeach()

# The link lines: each plonkaro_library(name folder deps...) links the
# libraries of the folders its row uses, no more and no fewer. Libraries
# that are not plonkaro_library lines (SDL, Box2D, the build's settings)
# are outside the table.
if(EXISTS "${LINKS_FILE}")
  file(STRINGS "${LINKS_FILE}" link_lines REGEX "^[ \t]*plonkaro_library[ \t]*\\(")
  set(libraries "")
  foreach(line ${link_lines})
    if(NOT line MATCHES "\\)")
      list(APPEND problems "${links_name}: keep each plonkaro_library(...) on one line, so that this check reads it: ${line}")
      continue()
    endif()
    string(REGEX REPLACE "^[ \t]*plonkaro_library[ \t]*\\(([^)]*)\\).*$" "\\1" arguments "${line}")
    separate_arguments(arguments)
    list(GET arguments 0 name)
    list(GET arguments 1 folder)
    list(REMOVE_AT arguments 0 1)
    set("links_${name}" ${arguments})
    list(APPEND libraries "${name}")
    set("folder_of_${name}" "${folder}")
    set("library_of_${folder}" "${name}")
  endforeach()
  foreach(name ${libraries})
    set(folder "${folder_of_${name}}")
    if(NOT "${folder}" IN_LIST folders)
      list(APPEND problems "${links_name}: ${name} is built from ${folder}, which has no row in the table of layers")
      continue()
    endif()
    set(linked "")
    foreach(link ${links_${name}})
      if(DEFINED "folder_of_${link}")
        list(APPEND linked "${folder_of_${link}}")
      endif()
    endforeach()
    foreach(used ${uses_${folder}})
      if(DEFINED "library_of_${used}" AND NOT "${used}" IN_LIST linked)
        list(APPEND problems "${links_name}: ${name} does not link ${library_of_${used}}, though the table lets ${folder} use ${used}")
      endif()
    endforeach()
    foreach(used ${linked})
      if(used STREQUAL layer_floor)
        list(APPEND problems "${links_name}: ${name} links ${library_of_${used}}, which every library links already")
      elseif(NOT "${used}" IN_LIST "uses_${folder}")
        list(APPEND problems "${links_name}: ${name} links ${library_of_${used}}, but the table does not let ${folder} use ${used}")
      endif()
    endforeach()
  endforeach()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The layers do not hold:\n  ${text}")
endif()
list(LENGTH files checked)
message(STATUS "${checked} files of src/ include only what their layer may use")
