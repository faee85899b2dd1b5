# The layers of src/ point down only. Every #include "..." of a file under
# src/ must name a header of the file's own folder or of a folder that the
# table below lets that folder use; a new folder must be added to the table.
#
#   cmake -DSOURCE_DIR=<folder holding src/> -P cmake/CheckLayers.cmake
#
# Each row: a folder of src/ ("." is src/ itself, the desktop entry point),
# then the folders it may include from, lowest layers first.
set(layer_table
  "platform/runtime|"
  "platform/geometry|"
  "platform/store|"
  "config|"
  "platform/raster|platform/geometry,platform/runtime"
  "platform/display|platform/geometry,platform/raster,platform/runtime"
  "platform/render|platform/geometry,platform/raster,platform/display,platform/runtime"
  "platform/ui|platform/geometry,platform/raster,platform/display,platform/runtime"
  "platform/audio|platform/runtime"
  "platform/store/sqlite|platform/store"
  "platform/services|platform/geometry,platform/raster,platform/display,platform/ui,platform/runtime,platform/store"
  "art|platform/geometry,platform/raster,platform/display,platform/audio,platform/runtime"
  "views|art,config,platform/geometry,platform/raster,platform/display,platform/ui,platform/runtime,platform/store,platform/audio,platform/services"
  "app|views,art,config,platform/geometry,platform/raster,platform/display,platform/render,platform/ui,platform/runtime,platform/store,platform/audio,platform/services"
  "inspect|app,views,art,config,platform/geometry,platform/raster,platform/display,platform/ui,platform/runtime,platform/store,platform/audio,platform/services"
  "web|inspect,app,views,art,config,platform/geometry,platform/raster,platform/display,platform/render,platform/ui,platform/runtime,platform/store,platform/audio,platform/services"
  ".|app,config,platform/geometry,platform/raster,platform/display,platform/render,platform/ui,platform/runtime,platform/store,platform/store/sqlite,platform/audio,platform/services"
)

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Set SOURCE_DIR to the folder that holds src/")
endif()
set(src ${SOURCE_DIR}/src)

foreach(row ${layer_table})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 folder)
  list(LENGTH parts count)
  set(uses "")
  if(count GREATER 1)
    list(GET parts 1 uses)
    string(REPLACE "," ";" uses "${uses}")
  endif()
  set("allowed_${folder}" ${uses})
  set("known_${folder}" TRUE)
endforeach()

set(problems "")
file(GLOB_RECURSE files RELATIVE ${src} ${src}/*.h ${src}/*.hpp ${src}/*.cpp ${src}/*.in)
list(SORT files)
foreach(file ${files})
  get_filename_component(folder "${file}" DIRECTORY)
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  if(NOT DEFINED "known_${folder}")
    list(APPEND problems "${file}: the folder ${folder} is not in the table of layers (cmake/CheckLayers.cmake)")
    continue()
  endif()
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
    if(target STREQUAL "${folder}")
      continue()
    endif()
    list(FIND "allowed_${folder}" "${target}" at)
    if(at EQUAL -1)
      list(APPEND problems "${file}: #include \"${included}\" reaches ${target}, which ${folder} may not use")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that break the layers:\n  ${text}")
endif()
list(LENGTH files checked)
message(STATUS "${checked} files of src/ include only what their layer may use")
