#!/usr/bin/env bash
# The libraries of the browser build, compiled to WebAssembly from Debian's
# own source packages into one prefix that is kept between builds:
#
#     ${PLONKARO_WEB_DEPS:-$HOME/.cache/plonkaro/web-deps}/{include,lib}
#
# Emscripten's ports would download their sources from the internet; here
# nothing is downloaded but Debian packages. The prefix is built once per
# machine and rebuilt when this file changes (its hash is the key), and a
# marker written last says that it is complete, so an interrupted build is
# started again from the beginning.
#
# Sourced (after scripts/setup.sh, with $root the repository) or run on its
# own. plonkaro_web_deps installs what is missing and builds the prefix; it
# leaves its path in $plonkaro_web_prefix and returns non-zero on failure.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"

plonkaro_web_packages=(emscripten node-acorn binaryen fonttools dpkg-dev)

# Source packages, and what the game needs of each: SDL2 for the window,
# the renderer and input (sound goes straight to the browser's Web Audio,
# so no SDL audio and no mixer), FreeType and SDL2_ttf for text, Box2D for
# the tiles. No image library: the browser build saves no pictures.
plonkaro_web_sources=(libsdl2 freetype libsdl2-ttf box2d)

# Debian's emscripten finds its JavaScript optimizer's parser among
# Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

plonkaro_web_say() { echo "web-deps: $*"; }

# apt-get source needs source entries beside the binary ones.
plonkaro_web_enable_sources() {
  local list=/etc/apt/sources.list.d/debian.sources
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then return 0; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "The web build needs Debian's source packages: add 'deb-src' to the Types of $list," >&2
    echo "then run: sudo apt-get update" >&2
    return 1
  fi
  if [ -f "$list" ] && grep -q '^Types: deb$' "$list"; then
    plonkaro_web_say "enabling deb-src in $list"
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
  fi
  apt-get update -qq >/dev/null || { echo "apt-get update failed" >&2; return 1; }
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:' || {
    echo "No Debian source packages available (is deb-src in $list?)" >&2
    return 1
  }
}

# Unpacks a source package under $1 and prints the folder it made.
plonkaro_web_fetch_source() {
  local into=$1 package=$2
  (cd "$into" && apt-get source -qq "$package" >/dev/null 2>&1) || {
    echo "apt-get source $package failed" >&2
    return 1
  }
  local dir
  dir=$(find "$into" -maxdepth 1 -mindepth 1 -type d | head -n 1)
  [ -n "$dir" ] || return 1
  echo "$dir"
}

plonkaro_web_cmake() {
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$plonkaro_web_prefix" -DCMAKE_PREFIX_PATH="$plonkaro_web_prefix" \
    -DCMAKE_FIND_ROOT_PATH="$plonkaro_web_prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-Oz -flto" -DCMAKE_CXX_FLAGS="-Oz -flto" "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j"$(nproc)" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1
}

plonkaro_web_build_sdl2() {
  local src=$1 build=$2
  mkdir -p "$build"
  # The configure script is much faster than SDL's CMake configure. Only
  # video, events, timers and the renderer are kept.
  (cd "$build" &&
    emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$plonkaro_web_prefix" \
      --disable-shared --enable-static --disable-assembly --disable-threads --disable-pthreads \
      --disable-cpuinfo --disable-audio --disable-joystick --disable-haptic --disable-sensor \
      --disable-power --disable-hidapi --disable-loadso --disable-locale --disable-misc \
      CFLAGS="-Oz -flto" >"$build.log" 2>&1 &&
    emmake make -j"$(nproc)" >>"$build.log" 2>&1 &&
    emmake make install >>"$build.log" 2>&1)
}

# FreeType registers every module of its list at start, so each of them
# is linked in. The game's two fonts are TrueType: the TrueType driver with
# its tables (sfnt), the auto-hinter (for glyphs without hints of their
# own) and the renderers of grey and of one-bit glyphs are all it needs.
# Leaving out the drivers of the other formats, their shared parts and the
# SDF and SVG renderers makes the first load about 120 KB (gzipped) smaller.
plonkaro_web_freetype_modules() {
  cat >"$1/include/freetype/config/ftmodule.h" <<'EOF_MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF_MODULES
}

plonkaro_web_build_one() {
  local package=$1 work=$2 src
  mkdir -p "$work/$package"
  src=$(plonkaro_web_fetch_source "$work/$package" "$package") || return 1
  local build="$work/build-$package"
  case "$package" in
  libsdl2) plonkaro_web_build_sdl2 "$src" "$build" ;;
  freetype)
    plonkaro_web_freetype_modules "$src" &&
      plonkaro_web_cmake "$src" "$build" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
  libsdl2-ttf)
    plonkaro_web_cmake "$src" "$build" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
      -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$plonkaro_web_prefix/lib/cmake/SDL2" \
      -DFREETYPE_INCLUDE_DIRS="$plonkaro_web_prefix/include/freetype2" \
      -DFREETYPE_LIBRARY="$plonkaro_web_prefix/lib/libfreetype.a" ;;
  box2d)
    plonkaro_web_cmake "$src" "$build" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
      -DBOX2D_BUILD_DOCS=OFF ;;
  *) echo "unknown source package $package" >&2; return 1 ;;
  esac || {
    echo "building $package for the web failed; the last lines of $build.log:" >&2
    tail -n 30 "$build.log" >&2
    return 1
  }
}

# The key of a complete prefix: the source packages, the steps that build
# them (not this file's comments or its way of being run) and the compiler.
plonkaro_web_key() {
  {
    echo "${plonkaro_web_sources[*]}"
    declare -f plonkaro_web_fetch_source plonkaro_web_cmake plonkaro_web_build_sdl2 plonkaro_web_freetype_modules \
      plonkaro_web_build_one
    emcc --version 2>/dev/null | head -n 1
  } | sha256sum | cut -c1-16
}

plonkaro_web_deps() {
  plonkaro_install "${plonkaro_web_packages[@]}" || return 1
  plonkaro_web_prefix=${PLONKARO_WEB_DEPS:-$HOME/.cache/plonkaro/web-deps}
  local key marker
  key=$(plonkaro_web_key)
  marker="$plonkaro_web_prefix/.complete"
  if [ -f "$marker" ] && [ "$(cat "$marker")" = "$key" ]; then
    plonkaro_web_say "libraries ready in $plonkaro_web_prefix"
    return 0
  fi
  plonkaro_web_enable_sources || return 1
  local started=$SECONDS work="$plonkaro_web_prefix.work"
  rm -rf "$plonkaro_web_prefix" "$work"
  mkdir -p "$plonkaro_web_prefix" "$work"
  plonkaro_web_say "building the web libraries into $plonkaro_web_prefix (logs in $work)"
  local package
  # SDL2 first: SDL2_ttf needs it. FreeType and Box2D build beside it.
  local pids=()
  for package in freetype box2d; do
    (plonkaro_web_build_one "$package" "$work" && plonkaro_web_say "$package done ($((SECONDS - started)) s)") &
    pids+=($!)
  done
  plonkaro_web_build_one libsdl2 "$work" || return 1
  plonkaro_web_say "libsdl2 done ($((SECONDS - started)) s)"
  local pid
  for pid in "${pids[@]}"; do wait "$pid" || return 1; done
  plonkaro_web_build_one libsdl2-ttf "$work" || return 1
  plonkaro_web_say "libsdl2-ttf done ($((SECONDS - started)) s)"
  echo "$key" >"$marker"
  rm -rf "$work"
  plonkaro_web_say "web libraries built in $((SECONDS - started)) s"
}

# Run on its own: scripts/web-deps.sh
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  root=$(cd "$(dirname "$0")/.." && pwd)
  source "$root/scripts/setup.sh"
  plonkaro_web_deps || exit 1
fi
