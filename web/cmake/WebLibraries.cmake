# The libraries of the browser build, from the prefix that
# scripts/web-deps.sh builds (PLONKARO_WEB_DEPS). They are linked as the
# archives themselves: Emscripten would take a plain -lSDL2 for one of its
# ports, which download their sources.
set(PLONKARO_WEB_DEPS "$ENV{PLONKARO_WEB_DEPS}" CACHE PATH "Prefix of the WebAssembly libraries (scripts/web-deps.sh)")
if(NOT PLONKARO_WEB_DEPS)
  set(PLONKARO_WEB_DEPS "$ENV{HOME}/.cache/plonkaro/web-deps")
endif()
if(NOT EXISTS "${PLONKARO_WEB_DEPS}/.complete")
  message(FATAL_ERROR "No complete web libraries in ${PLONKARO_WEB_DEPS}: run scripts/web-build.sh")
endif()

function(plonkaro_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${PLONKARO_WEB_DEPS}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

plonkaro_web_library(PkgConfig::SDL2 libSDL2.a "${PLONKARO_WEB_DEPS}/include/SDL2;${PLONKARO_WEB_DEPS}/include")
plonkaro_web_library(plonkaro_web_freetype libfreetype.a "${PLONKARO_WEB_DEPS}/include/freetype2")
plonkaro_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a "${PLONKARO_WEB_DEPS}/include/SDL2")
set_target_properties(PkgConfig::SDL2_TTF PROPERTIES INTERFACE_LINK_LIBRARIES "plonkaro_web_freetype;PkgConfig::SDL2")
plonkaro_web_library(box2d::box2d libbox2d.a "${PLONKARO_WEB_DEPS}/include")

# The browser build has no image library: nothing in it saves pictures.
# Nor threads: the renderer paints on the page's one thread.
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# nlohmann-json is header-only: Debian's headers serve as they are, through
# a folder of their own (all of /usr/include would hide Emscripten's libc).
set(PLONKARO_JSON_HEADERS /usr/include/nlohmann CACHE PATH "nlohmann-json's header folder")
if(NOT EXISTS ${PLONKARO_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR "nlohmann-json not found in ${PLONKARO_JSON_HEADERS} (apt-get install nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${PLONKARO_JSON_HEADERS} ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/json-include")

# Sources of the libraries that only the desktop build has.
set(PLONKARO_NATIVE_ONLY_SOURCES "/EmbeddedFonts\\.(S|cpp)$|/SdlAudio\\.cpp$|/SoftwareTarget\\.cpp$")

# Debian's emscripten finds the parser of its JavaScript optimizer among
# Debian's node modules; links run with it whoever starts the build.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# WebAssembly's own exceptions start faster and weigh less than the
# JavaScript emulation.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
