#!/usr/bin/env bash
# The browser tests of the web build: installs what is missing (Debian's
# Chromium, Firefox ESR, WebKitGTK's WebDriver and MiniBrowser, Xvfb and
# node, the npm packages of tests/web with `npm ci`) and runs every test of
# tests/web against a site folder (default build-web/site; build it first
# with scripts/web-build.sh): most in headless Chromium, firefox.test.mjs
# in Firefox (headless, and headed on a virtual display), webkit.test.mjs
# in WebKit's MiniBrowser on a virtual display.
#
# Sourced after scripts/setup.sh (plonkaro_web_test [SITE] [TEST FILE...]), or run:
#     scripts/web-test.sh [SITE] [TEST FILE...]
# Exits (returns) non-zero when a test fails.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"

# The browsers, node and the test's npm packages, each only when missing.
plonkaro_web_test_setup() {
  plonkaro_install chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb xauth nodejs || return 1
  command -v npm >/dev/null || plonkaro_install npm || return 1
  local tests="$root/tests/web"
  # npm ci again only when the lock file changed since the last install.
  if [ ! -f "$tests/node_modules/.package-lock.json" ] ||
    [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
    echo "web-test: installing the npm packages of tests/web"
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error) || {
      echo "web-test: npm ci failed in $tests" >&2
      return 1
    }
  fi
}

plonkaro_web_test() {
  local site=${1:-$root/build-web/site}
  [ $# -gt 0 ] && shift
  plonkaro_web_test_setup || return 1
  if [ ! -f "$site/index.html" ]; then
    echo "web-test: no web build at $site (scripts/web-build.sh makes it)" >&2
    return 1
  fi
  local files=("$@")
  [ ${#files[@]} -eq 0 ] && files=("$root"/tests/web/*.test.mjs)
  echo "web-test: ${#files[@]} test files against $site"
  # One test file at a time: each starts browsers of its own, and
  # SwiftShader (Mesa's llvmpipe under Xvfb) renders on the CPU.
  local file failures=()
  export PLONKARO_WEB_SITE
  PLONKARO_WEB_SITE=$(cd "$site" && pwd)
  for file in "${files[@]}"; do
    echo "--- $(basename "$file")"
    node --test --test-reporter=spec "$file" || failures+=("$(basename "$file")")
  done
  if [ ${#failures[@]} -gt 0 ]; then
    echo "web-test: failed: ${failures[*]}" >&2
    return 1
  fi
  echo "web-test: all ${#files[@]} test files passed"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  root=$(cd "$(dirname "$0")/.." && pwd)
  source "$root/scripts/setup.sh"
  plonkaro_web_test "$@"
fi
