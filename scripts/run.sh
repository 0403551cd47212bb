#!/usr/bin/env bash
# Installs what is missing, builds the two programs (no tests) in build-run/
# and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages "${RUN_PACKAGES[@]}"

cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=OFF
cmake --build build-run --target velmora velmora-cli
exec build-run/app/qt/velmora "$@"
