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

set(plonkaro_web_link_options
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2)

file(GLOB plonkaro_web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
add_executable(plonkaro-web ${plonkaro_web_sources})
target_link_libraries(plonkaro-web PRIVATE plonkaro_inspect)
set_target_properties(plonkaro-web PROPERTIES OUTPUT_NAME plonkaro SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${plonkaro_site}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell/page.js;${CMAKE_SOURCE_DIR}/web/shell/store.js;${CMAKE_SOURCE_DIR}/web/shell/pictures.js;${CMAKE_SOURCE_DIR}/web/shell/screen.js;${CMAKE_SOURCE_DIR}/web/shell/wakelock.js;${CMAKE_SOURCE_DIR}/web/shell/vibrate.js")
target_link_options(plonkaro-web PRIVATE ${plonkaro_web_link_options}
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/page.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/store.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/pictures.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/screen.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/wakelock.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/vibrate.js"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall")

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
