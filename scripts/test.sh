#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   --sanitize   the same suite built with AddressSanitizer and UBSan, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
# The window's smoke test: an X server, keys, screenshots, a window manager
# and its frame's extents.
need_packages "${BUILD_PACKAGES[@]}" xvfb xauth xdotool imagemagick openbox x11-utils
# The strict ADIF 3 parser the ADIF 3 output is checked with, as its lock file pins it.
command -v node >/dev/null || need_packages nodejs
command -v npm >/dev/null || need_packages npm
npm ci --prefix tests/cli/adif3 --no-audit --no-fund --silent

build=build
options=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  options=(-DVELMORA_SANITIZE=ON)
  # libxkbcommon-x11 (under the smoke test's window) reads past a string with
  # strndup; our code does not use strndup, so that interceptor stays off.
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:intercept_strndup=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j 2
