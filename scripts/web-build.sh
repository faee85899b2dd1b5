#!/usr/bin/env bash
# The browser build: the WebAssembly libraries (scripts/web-deps.sh), the
# native tool that paints the icons, and the game into build-web/:
# build-web/site/ is the folder of static files to serve, build-web/bare/
# the bare SDL2 program of the web benchmark. With CI set (or
# PLONKARO_WERROR=ON), warnings are errors, as in the native build.
#
# Sourced after scripts/setup.sh (plonkaro_web_build, which returns
# non-zero on failure), or run:
#     scripts/web-build.sh
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"

plonkaro_web_build() {
  source "$root/scripts/web-deps.sh"
  plonkaro_install "${plonkaro_packages[@]}" || return 1
  plonkaro_web_deps || return 1
  local native="$root/build" web="$root/build-web" started=$SECONDS
  local werror=${PLONKARO_WERROR:-OFF}
  [ -n "${CI:-}" ] && werror=ON
  if [ ! -f "$native/build.ninja" ]; then
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
  fi
  echo "web-build: the icon painter (native)"
  cmake --build "$native" --target plonkaro-icons -- -j"$(nproc)" >/dev/null || return 1
  # -O2 for whatever web/cmake/WebSite.cmake does not set a level of its
  # own (it sets -O3 where the first frame is painted and the tiles fall,
  # -Os for the rest, measured there). Link-time optimisation takes off
  # 3 %. NDEBUG is not
  # defined: the program's checks stay on in the build that is tested and
  # report through the page (src/web/WebMain.cpp), naming their files from
  # the top of the repository rather than the machine that built them.
  local flags="-O2 -flto -ffile-prefix-map=$root/="
  echo "web-build: configuring $web (warnings as errors: $werror)"
  emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DPLONKARO_WERROR="$werror" \
    -DPLONKARO_WEB_DEPS="$plonkaro_web_prefix" -DPLONKARO_ICON_TOOL="$native/plonkaro-icons" >/dev/null || return 1
  echo "web-build: building the game for the browser"
  cmake --build "$web" -- -j"$(nproc)" || return 1
  echo "web-build: $web/site ready ($((SECONDS - started)) s)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  root=$(cd "$(dirname "$0")/.." && pwd)
  source "$root/scripts/setup.sh"
  plonkaro_web_build || exit 1
fi
