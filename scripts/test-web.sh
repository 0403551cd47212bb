#!/usr/bin/env bash
# Builds the web page and drives it in Debian's Chromium (headless, through
# puppeteer-core as its lock file pins it) from file://, against the Linux
# converter's outputs; then, more briefly, in Firefox ESR through the same
# driver. A screenshot at 320 pixels lands in build-web/artefacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages "${RUN_PACKAGES[@]}" chromium firefox-esr
command -v node >/dev/null || need_packages nodejs
command -v npm >/dev/null || need_packages npm
bash scripts/build-web.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velmora-cli
npm ci --prefix tests/ui/web --no-audit --no-fund --silent
mkdir -p build-web/artefacts
VELMORA_PAGE=$PWD/build-web/velmora.html VELMORA_CLI=$PWD/build/app/cli/velmora-cli \
  VELMORA_SOURCE_DIR=$PWD VELMORA_ARTEFACTS=$PWD/build-web/artefacts \
  node --test --test-concurrency=1 tests/ui/web/page.test.mjs tests/ui/web/way_back.test.mjs tests/ui/web/check.test.mjs \
  tests/ui/web/firefox.test.mjs
