# The browser build: the WebAssembly libraries (scripts/web-deps.sh), the
# native tool that paints the icons, and the game into build-web/:
# build-web/site/ is the folder of static files to serve, build-web/bare/
# the bare SDL2 program of the web benchmark.
#
# Sourced after scripts/setup.sh (plonkaro_web_build), or run:
#     scripts/web-build.sh

plonkaro_web_build() {
  source "$root/scripts/web-deps.sh"
  plonkaro_install "${plonkaro_packages[@]}"
  plonkaro_web_deps
  local native="$root/build" web="$root/build-web" started=$SECONDS
  if [ ! -f "$native/build.ninja" ]; then
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
  fi
  echo "web-build: the icon painter (native)"
  cmake --build "$native" --target plonkaro-icons -- -j8 >/dev/null || exit 1
  # -O2 rather than -Oz: painting the pictures at the screen's resolution
  # before the first frame takes twice as long at -Oz (or -Os), for 7 %
  # less to load. Link-time optimisation takes off 3 %.
  local flags="-O2 -flto -DNDEBUG"
  echo "web-build: configuring $web"
  emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    -DPLONKARO_WEB_DEPS="$plonkaro_web_prefix" -DPLONKARO_ICON_TOOL="$native/plonkaro-icons" >/dev/null || exit 1
  echo "web-build: building the game for the browser"
  cmake --build "$web" -- -j8 || exit 1
  echo "web-build: $web/site ready ($((SECONDS - started)) s)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  root=$(cd "$(dirname "$0")/.." && pwd)
  source "$root/scripts/setup.sh"
  plonkaro_web_build
fi
