#!/usr/bin/env bash
# Builds the web page, build-web/velmora.html: one self-contained file, the
# core compiled to WebAssembly by Debian's Emscripten (with SIMD, so that the
# core's SSE2 paths are taken), the page generated from the window's
# description by a small native program; the ZIP library (fflate) inlined.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages cmake ninja-build g++ libcli11-dev hamradio-files emscripten
# Debian's Emscripten ships its libraries prebuilt (no EM_CACHE), and its
# optimiser needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs

emcmake cmake -S . -B build-web/core -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="-msimd128 -msse2 -fwasm-exceptions" >/dev/null
cmake --build build-web/core
cmake -S . -B build-web/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_UI=OFF \
  -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build-web/tools --target velmora-web-page
# The ZIP library the page inlines, as its lock file pins it.
command -v npm >/dev/null || need_packages npm
npm ci --prefix ui/web --no-audit --no-fund --silent
# The page's scripts in this order: what they share first, the page's start last.
build-web/tools/ui/web/velmora-web-page ui/web/page.html ui/web/worker.js \
  build-web/core/app/web/velmora-core.js ui/web/node_modules/fflate/umd/index.js \
  ui/icons/velmora-32.png build-web/velmora.html build-web/core/app/web/velmora-form.js \
  ui/web/page_shared.js ui/web/page_boxes.js ui/web/page_options.js ui/web/page_rows.js \
  ui/web/page_worker.js ui/web/page.js ui/web/page_back_form.js ui/web/page_back_rows.js \
  ui/web/page_back_contest.js ui/web/page_back.js ui/web/page_check.js
echo "build-web/velmora.html ($(stat -c %s build-web/velmora.html) bytes)"
