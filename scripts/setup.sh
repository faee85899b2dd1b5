# shellcheck shell=bash
# Shared set-up of ./play, ./test, ./benchmark and ./package: installs the
# Debian packages the build needs (only those missing) and configures and
# builds the program. Sourced, not run; expects $root to be the repository.
# Its functions return non-zero on failure and leave it to the caller to
# stop or go on.
: "${root:?scripts/setup.sh expects \$root, the repository}"

# Read by the scripts that source this file.
# shellcheck disable=SC2034
plonkaro_packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb
)

# Installs what is missing of the given packages, or says how to.
plonkaro_install() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Plonkaro needs these packages; install them and run this again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! apt-get update -qq >/dev/null || ! apt-get install -y -qq "${missing[@]}" >/dev/null; then
    echo "apt-get could not install: ${missing[*]}" >&2
    return 1
  fi
}

# Configures (once) and builds a build folder: plonkaro_build DIR [cmake options...]
plonkaro_build() {
  local dir=$1
  shift
  # Configured every time, so that options given now (say, warnings as
  # errors) take effect in a folder configured before; a configured
  # folder takes a second.
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$dir" -- -j"$(nproc)" || return 1
}
