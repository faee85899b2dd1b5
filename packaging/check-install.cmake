# Installs a build into a scratch prefix and checks it as a desktop and a
# player would meet it: the programs run from there, the menu entry starts
# a program that was installed and names an icon that was installed, and
# the icon files are pictures of the sizes their folders promise.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -DICON_SIZES="256;128" \
#         [-DFONT_COPYRIGHT=...] [-DDESKTOP_FILE_VALIDATE=...] -P check-install.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()

set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${text}")
endmacro()

# The runner must work from its installed place alone, with nothing from
# the source or build tree.
file(WRITE ${PREFIX}/dump.script "dump\n")
execute_process(COMMAND ${PREFIX}/bin/plonkaro-script ${PREFIX}/dump.script
  WORKING_DIRECTORY ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output MATCHES "\"view\":\"MarvoltHomeView\"")
  problem("installed plonkaro-script did not dump the menu (status ${result}): ${output}${error}")
endif()

set(entry ${PREFIX}/share/applications/plonkaro.desktop)
if(NOT EXISTS ${entry})
  problem("no desktop entry at share/applications/plonkaro.desktop")
else()
  file(STRINGS ${entry} exec_lines REGEX "^Exec=")
  file(STRINGS ${entry} icon_lines REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec_program "${exec_lines}")
  string(REGEX REPLACE "^Icon=" "" icon_name "${icon_lines}")
  if(exec_program STREQUAL "" OR NOT EXISTS ${PREFIX}/bin/${exec_program})
    problem("the desktop entry starts '${exec_program}', which is not installed in bin/")
  endif()
  if(icon_name STREQUAL "")
    problem("the desktop entry names no icon")
  endif()
  if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
      problem("desktop-file-validate: ${output}${error}")
    endif()
  endif()
endif()

# A PNG starts with its signature and the IHDR chunk, whose first eight
# bytes are the width and the height.
foreach(size ${ICON_SIZES})
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${icon_name}.png)
  if(NOT EXISTS ${icon})
    problem("no icon '${icon_name}' at ${size}x${size}")
    continue()
  endif()
  file(READ ${icon} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    problem("the ${size}x${size} icon is not a PNG")
    continue()
  endif()
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    problem("the ${size}x${size} icon is ${width} x ${height} pixels")
  endif()
endforeach()

set(docs README.md)
if(FONT_COPYRIGHT AND EXISTS ${FONT_COPYRIGHT})
  list(APPEND docs fonts-dejavu-copyright)
endif()
foreach(doc ${docs})
  if(NOT EXISTS ${PREFIX}/share/doc/plonkaro/${doc})
    problem("no share/doc/plonkaro/${doc}")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The installed copy is not right:${problems}")
endif()
