# The browser build's outputs: build-web/site/ (the game: index.html,
# start.js, plonkaro.js, plonkaro.wasm, manifest, service worker, icons) and
# build-web/bare/ (a bare SDL2 program that the web benchmark measures the
# game against). Included from the top CMakeLists.txt under emcmake.

set(plonkaro_site ${CMAKE_BINARY_DIR}/site)
set(PLONKARO_ICON_TOOL ${CMAKE_SOURCE_DIR}/build/plonkaro-icons CACHE FILEPATH
  "The native plonkaro-icons tool (the native build makes it), which paints the site's icons")
find_program(PLONKARO_PYFTSUBSET pyftsubset REQUIRED)
find_program(PLONKARO_PYTHON NAMES python3 REQUIRED)

# The fonts, cut down to the game's alphabet and compiled in as arrays.
set(plonkaro_web_fonts ${CMAKE_BINARY_DIR}/generated/WebFonts.cpp)
file(GLOB_RECURSE plonkaro_alphabet_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${plonkaro_web_fonts}
  COMMAND ${PLONKARO_PYTHON} ${CMAKE_SOURCE_DIR}/web/tools/embed_fonts.py ${PLONKARO_PYFTSUBSET}
    ${plonkaro_web_fonts} ${PLONKARO_FONT_REGULAR} ${PLONKARO_FONT_BOLD} ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${CMAKE_SOURCE_DIR}/web/tools/embed_fonts.py ${PLONKARO_FONT_REGULAR} ${PLONKARO_FONT_BOLD}
    ${plonkaro_alphabet_sources}
  COMMENT "Cutting the fonts down to the game's alphabet")
target_sources(plonkaro_raster PRIVATE ${plonkaro_web_fonts})

# Optimised for speed where the first frame is painted, the tiles fall and
# are drawn (the program starts on code that the browser compiles at first
# call and runs unoptimised for a while, so -O3 pays off even there), for
# size everywhere else. Measured on the phone profile against -O2 in the
# same runs: the first frame 16-20 % sooner cold and 5-14 % warm; -O3
# throughout is no faster and loads 17 KB more gzipped, -Os throughout
# loads 48 KB less but starts 25-35 % later. -Os marks the rest's functions to stay small through the link's
# own -O3.
function(plonkaro_web_optimise level)
  foreach(library IN LISTS ARGN)
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${library} PRIVATE $<$<CONFIG:Release>:${level}>)
    endif()
  endforeach()
endfunction()
plonkaro_web_optimise(-Os plonkaro_store plonkaro_store_browser plonkaro_services plonkaro_app plonkaro_inspect)
plonkaro_web_optimise(-O3 plonkaro_base plonkaro_runtime plonkaro_geometry plonkaro_raster plonkaro_display
  plonkaro_render plonkaro_ui plonkaro_audio plonkaro_art plonkaro_views plonkaro_shell)

set(plonkaro_web_link_options
  $<$<CONFIG:Release>:-O3>
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2)

# The page's side of the program: files run before it starts (--pre-js, in
# this order: page.js first, which the others build on), and the libraries
# of JavaScript that parts of the program import their functions from
# (--js-library).
set(plonkaro_web_pre_js page sound visibility back gestures pictures screen wakelock vibrate)
list(TRANSFORM plonkaro_web_pre_js PREPEND ${CMAKE_SOURCE_DIR}/web/shell/)
list(TRANSFORM plonkaro_web_pre_js APPEND .js)
set(plonkaro_web_js_libraries
  ${CMAKE_SOURCE_DIR}/src/platform/store/browser/BrowserSlots.js
  ${CMAKE_SOURCE_DIR}/src/platform/store/browser/OnePageAtATime.js
  ${CMAKE_SOURCE_DIR}/src/platform/store/browser/KeptStorage.js)

file(GLOB plonkaro_web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
add_executable(plonkaro-web ${plonkaro_web_sources})
target_link_libraries(plonkaro-web PRIVATE plonkaro_shell plonkaro_inspect plonkaro_store_browser)
set_target_properties(plonkaro-web PROPERTIES OUTPUT_NAME plonkaro SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${plonkaro_site}
  LINK_DEPENDS "${plonkaro_web_pre_js};${plonkaro_web_js_libraries}")
target_link_options(plonkaro-web PRIVATE ${plonkaro_web_link_options}
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall")
foreach(file ${plonkaro_web_pre_js})
  target_link_options(plonkaro-web PRIVATE "SHELL:--pre-js ${file}")
endforeach()
foreach(file ${plonkaro_web_js_libraries})
  target_link_options(plonkaro-web PRIVATE "SHELL:--js-library ${file}")
endforeach()

add_custom_command(OUTPUT ${plonkaro_site}/index.html ${plonkaro_site}/start.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/shell/index.html ${plonkaro_site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/shell/start.js ${plonkaro_site}/start.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/shell/index.html ${CMAKE_SOURCE_DIR}/web/shell/start.js)
add_custom_command(OUTPUT ${plonkaro_site}/sw.js ${plonkaro_site}/manifest.webmanifest
  COMMAND ${PLONKARO_PYTHON} ${CMAKE_SOURCE_DIR}/web/tools/make_site.py ${plonkaro_site} ${PLONKARO_ICON_TOOL}
    ${CMAKE_SOURCE_DIR}/web/shell/sw.js
  DEPENDS plonkaro-web ${plonkaro_site}/index.html ${plonkaro_site}/start.js ${CMAKE_SOURCE_DIR}/web/tools/make_site.py
    ${CMAKE_SOURCE_DIR}/web/shell/sw.js ${PLONKARO_ICON_TOOL}
  COMMENT "Icons, manifest and service worker of the site")
add_custom_target(plonkaro_site ALL DEPENDS ${plonkaro_site}/sw.js)

# The bare program: a window and a renderer, one cleared frame presented.
add_executable(bare-web ${CMAKE_SOURCE_DIR}/web/bare/bare.cpp)
target_link_libraries(bare-web PRIVATE PkgConfig::SDL2)
set_target_properties(bare-web PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bare
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/bare/shell.html)
target_link_options(bare-web PRIVATE ${plonkaro_web_link_options} -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/bare/shell.html")
