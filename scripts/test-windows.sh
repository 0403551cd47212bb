#!/usr/bin/env bash
# Builds the core's tests and velmora-cli.exe for Windows, runs them under Wine,
# and checks that the Windows converter writes the same bytes as the Linux one.
# 64-bit always; 32-bit too where Debian's wine32 can be installed (it needs
# the i386 architecture, which this script enables).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages cmake ninja-build g++ libcli11-dev googletest wine wine64 \
  "$(mingw_package x86_64)" "$(mingw_package i686)"

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko prompts

have_wine32() { dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; }
if ! have_wine32; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  { dpkg --print-foreign-architectures | grep -qx i386 || "${sudo[@]}" dpkg --add-architecture i386; } &&
    "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      wine32:i386 >/dev/null || true
fi
archs=(x86_64)
if have_wine32; then
  archs+=(i686)
else
  echo "i686: built only; Debian's wine32 could not be installed to run it"
fi

# The Linux converter to compare with.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velmora-cli

# A fresh Wine prefix each time: one made before wine32 came would not start.
WINEPREFIX=$(mktemp -d /tmp/velmora-wine-XXXXXX)
export WINEPREFIX
trap 'rm -rf "$WINEPREFIX"' EXIT
wineboot --init >/dev/null 2>&1 || true

run_arch() {
  local arch=$1 dir=build-windows-$1-tests
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-$arch.cmake" \
    -DVELMORA_BUILD_UI=OFF -DVELMORA_GTEST_SOURCE=/usr/src/googletest
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure
  compare_outputs "$dir/app/cli/velmora-cli.exe"
}

# Same logs, same arguments: same ADIF bytes, same messages, same exit status.
compare_outputs() {
  local exe=$PWD/$1 work
  work=$(mktemp -d)
  mkdir "$work/linux" "$work/windows"
  cp fuzz/corpus/run/* "$work/linux/"
  cp fuzz/corpus/run/* "$work/windows/"
  # A name beyond ASCII: the path must reach the file system as UTF-8 on both.
  cp fuzz/corpus/run/log "$work/linux/Grüße.edi"
  cp fuzz/corpus/run/log "$work/windows/Grüße.edi"
  local logs=(log noband badcount negative lfonly eof nomarker past Grüße.edi)
  local linux_status=0 windows_status=0
  (cd "$work/linux" && "$OLDPWD/build/app/cli/velmora-cli" -c "Tnx fer QSO" "${logs[@]}" \
    >stdout 2>stderr) || linux_status=$?
  (cd "$work/windows" && wine "$exe" -c "Tnx fer QSO" "${logs[@]}" >stdout 2>stderr) ||
    windows_status=$?
  local failed=0
  [ "$linux_status" = "$windows_status" ] || { echo "exit status $linux_status vs $windows_status"; failed=1; }
  for stream in stdout stderr; do
    tr -d '\r' <"$work/windows/$stream" >"$work/windows/$stream.lf"
    cmp "$work/linux/$stream" "$work/windows/$stream.lf" || { echo "$stream differs"; failed=1; }
  done
  for output in "$work"/linux/*_new.adi; do
    cmp "$output" "$work/windows/$(basename "$output")" || failed=1
  done
  echo "compared $(ls "$work"/linux/*_new.adi | wc -l) outputs: $([ $failed = 0 ] && echo identical || echo DIFFERENT)"
  rm -rf "$work"
  return $failed
}

for arch in "${archs[@]}"; do
  echo "== $arch"
  run_arch "$arch"
done
bash scripts/build-windows.sh i686 >/dev/null
echo "i686 velmora-cli.exe builds"
