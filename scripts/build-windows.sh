#!/usr/bin/env bash
# Cross-builds the Windows programs, statically linked: the window
# build-windows-ARCH/app/win32/velmora.exe and the converter
# build-windows-ARCH/app/cli/velmora-cli.exe. ARCH: i686 (32-bit, default) or x86_64.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
arch=${1:-i686}
need_packages cmake ninja-build libcli11-dev hamradio-files "$(mingw_package "$arch")"

cmake -S . -B "build-windows-$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-$arch.cmake" \
  -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=OFF
cmake --build "build-windows-$arch" --target velmora-win32 velmora-cli
echo "built build-windows-$arch/app/win32/velmora.exe and build-windows-$arch/app/cli/velmora-cli.exe"
