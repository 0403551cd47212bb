#!/usr/bin/env bash
# Builds the Windows programs and their tests, runs the tests under Wine (the
# window's with Wine's null graphics driver), checks that the Windows converter
# writes the same bytes as the Linux one, and runs the real velmora.exe under
# Wine and Xvfb as a user would.
# 64-bit always, through Wine's 64-bit loader. 32-bit only where this machine
# runs 32-bit programs at all (tried first, before Debian's wine32 is installed);
# elsewhere the i686 build is made and not run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages cmake ninja-build g++ libcli11-dev hamradio-files googletest wine wine64 fonts-wine \
  xvfb xauth xdotool imagemagick openbox "$(mingw_package x86_64)" "$(mingw_package i686)"

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko prompts

have_wine32() { dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; }
archs=(x86_64)
if ! runs_32bit_programs; then
  echo "i686: built, not run: this machine does not run 32-bit programs (Exec format error)"
else
  if ! have_wine32; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    { dpkg --print-foreign-architectures | grep -qx i386 || "${sudo[@]}" dpkg --add-architecture i386; } &&
      "${sudo[@]}" apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        wine32:i386 >/dev/null || true
  fi
  if have_wine32; then
    archs+=(i686)
  else
    echo "i686: built, not run: Debian's wine32 could not be installed"
  fi
fi

# The Linux converter to compare with.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velmora-cli

# Wine prefixes, made anew for each run of this script (one made before wine32
# came would not start): two templates, copied for each use, each copy's server
# ended by itself. "fonts" has the Windows fonts ("MS Sans Serif" from
# fonts-wine) and unmanaged X11 windows (no 2-second wait per closed window
# without a window manager); "bare" has neither, so a substitute face draws
# the window and a window manager may manage it.
wine64=$(wine_loader x86_64)
prefixes=$(mktemp -d /tmp/velmora-wine-XXXXXX)
trap 'for prefix in "$prefixes"/*; do WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; done
      rm -rf "$prefixes"' EXIT
WINEPREFIX=$prefixes/bare "$wine64" wineboot --init >/dev/null 2>&1 || true
WINEPREFIX=$prefixes/bare wineserver -w
cp -a "$prefixes/bare" "$prefixes/fonts"
cp /usr/share/wine/fonts/* "$prefixes/fonts/drive_c/windows/Fonts/"
WINEPREFIX=$prefixes/fonts "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
WINEPREFIX=$prefixes/fonts wineserver -w
new_prefix() { # TEMPLATE NAME
  cp -a "$prefixes/$1" "$prefixes/$2"
  echo "$prefixes/$2"
}
# The test programs and the converters run with Wine's null graphics driver:
# no X server.
# The server's desktop keeps the driver it started with: end it after the change.
null_prefix() { # TEMPLATE NAME
  local prefix
  prefix=$(new_prefix "$1" "$2")
  WINEPREFIX=$prefix "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
  WINEPREFIX=$prefix wineserver -w
  echo "$prefix"
}
export WINEPREFIX
WINEPREFIX=$(null_prefix fonts null)
bare_null=$(null_prefix bare null-bare)

run_arch() {
  local arch=$1 dir=build-windows-$1-tests
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-$arch.cmake" \
    -DVELMORA_BUILD_UI=OFF -DVELMORA_GTEST_SOURCE=/usr/src/googletest
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure
  # The window's captions again where "MS Sans Serif" is missing.
  WINEPREFIX=$bare_null ctest --test-dir "$dir" --output-on-failure -R 'win32_(window|way_back)_test'
  compare_outputs "$arch" "$dir/app/cli/velmora-cli.exe" -c "Tnx fer QSO"
  SOURCE_DATE_EPOCH=1781222400 compare_outputs "$arch" "$dir/app/cli/velmora-cli.exe" \
    --format adif3 --contest-id TEST -c "Grüße, tnx"
  # The window program as a user meets it, on an X server of its own: without a
  # window manager (Windows fonts), and with openbox (a substitute face).
  mkdir -p "$dir/artefacts"
  local prefix run name template wm
  for run in no-wm:fonts: openbox:bare:openbox; do
    IFS=: read -r name template wm <<<"$run"
    prefix=$(new_prefix "$template" "x11-$arch-$name")
    WINEPREFIX=$prefix VELMORA_E2E_WM=$wm xvfb-run -a -s "-screen 0 1024x768x24" \
      bash tests/ui/win32/end_to_end.sh "$(wine_loader "$arch")" "$PWD/$dir/app/win32/velmora.exe" \
      "$PWD/$dir/tests/ui/win32/window_text.exe" "$PWD/build/app/cli/velmora-cli" \
      "$PWD/examples/cup.edi" "$PWD/fuzz/corpus/run/noband" "$PWD/examples/cup-expected.adi" \
      "$PWD/$dir/artefacts" "$name"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    prefix=$(new_prefix "$template" "way-back-$arch-$name")
    WINEPREFIX=$prefix VELMORA_E2E_WM=$wm xvfb-run -a -s "-screen 0 1024x768x24" \
      bash tests/ui/win32/way_back_e2e.sh "$(wine_loader "$arch")" "$PWD/$dir/app/win32/velmora.exe" \
      "$PWD/build/app/cli/velmora-cli" "$PWD/$dir/artefacts" "$name"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    prefix=$(new_prefix "$template" "check-$arch-$name")
    WINEPREFIX=$prefix VELMORA_E2E_WM=$wm xvfb-run -a -s "-screen 0 1024x768x24" \
      bash tests/ui/win32/check_e2e.sh "$(wine_loader "$arch")" "$PWD/$dir/app/win32/velmora.exe" \
      "$PWD/build/app/cli/velmora-cli" "$PWD/examples/contest-expected-km.edi" "$PWD/$dir/artefacts" "$name"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  done
  # The window at 96, 120, 144 and 192 DPI: text and controls grow alike; the
  # way back's at 96 and 192.
  local dpi
  for dpi in 96 120 144 192; do
    prefix=$(new_prefix fonts "shot-$arch-$dpi")
    WINEPREFIX=$prefix xvfb-run -a -s "-screen 0 1280x1024x24" \
      bash tests/ui/win32/screenshot.sh "$(wine_loader "$arch")" "$PWD/$dir/app/win32/velmora.exe" \
      "$dpi" "$PWD/$dir/artefacts/window-$dpi-dpi.png"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  done
  for dpi in 96 192; do
    prefix=$(new_prefix fonts "way-back-shot-$arch-$dpi")
    WINEPREFIX=$prefix xvfb-run -a -s "-screen 0 1280x1024x24" \
      bash tests/ui/win32/screenshot.sh "$(wine_loader "$arch")" "$PWD/$dir/app/win32/velmora.exe" \
      "$dpi" "$PWD/$dir/artefacts/way-back-$dpi-dpi.png" "$PWD/examples/contest.adi"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    prefix=$(new_prefix fonts "check-shot-$arch-$dpi")
    WINEPREFIX=$prefix xvfb-run -a -s "-screen 0 1280x1024x24" \
      bash tests/ui/win32/screenshot.sh "$(wine_loader "$arch")" "$PWD/$dir/app/win32/velmora.exe" \
      "$dpi" "$PWD/$dir/artefacts/check-$dpi-dpi.png" "$PWD/examples/contest-expected-mgm.edi"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  done
}

# Same logs, same arguments: same ADIF bytes, same messages, same exit status.
# Usage: compare_outputs ARCH EXE [OPTION...]
compare_outputs() {
  local loader exe=$PWD/$2 work
  loader=$(wine_loader "$1")
  shift 2
  work=$(mktemp -d)
  mkdir "$work/linux" "$work/windows"
  cp fuzz/corpus/run/* "$work/linux/"
  cp fuzz/corpus/run/* "$work/windows/"
  # A name beyond ASCII: the path must reach the file system as UTF-8 on both.
  # A folder with a dot in its name: the output goes beside the log all the same.
  for side in linux windows; do
    cp fuzz/corpus/run/log "$work/$side/Grüße.edi"
    mkdir "$work/$side/contest.2003"
    cp fuzz/corpus/run/lfonly "$work/$side/contest.2003/cup.edi"
    cp examples/cup.edi "$work/$side/cup.edi"
    # Text beyond ASCII in the header and the QSO lines, Latin-1 and UTF-8.
    printf '%s\r\n' 'PCall=qy2 xyz' 'PWWLo=JO91AB' 'PBand=432,1 MHz' $'PAdr1=K\xf6ln-S\xfcd' \
      '[QSORecords;2]' $'030524;1405;QX1ABC;1;59;001;59;K\xf6;;KO01AB;123;' \
      $'030524;1406;QX2ABC;x;59;002;59;\xc3\x9f2;;JN67UT;456;' >"$work/$side/accents.edi"
  done
  local logs=(log noband badcount negative lfonly eof nomarker past Grüße.edi contest.2003/cup.edi
              cup.edi accents.edi)
  local linux_status=0 windows_status=0
  (cd "$work/linux" && "$OLDPWD/build/app/cli/velmora-cli" "$@" "${logs[@]}" \
    >stdout 2>stderr) || linux_status=$?
  (cd "$work/windows" && "$loader" "$exe" "$@" "${logs[@]}" >stdout 2>stderr) ||
    windows_status=$?
  local failed=0
  [ "$linux_status" = "$windows_status" ] || { echo "exit status $linux_status vs $windows_status"; failed=1; }
  for stream in stdout stderr; do
    tr -d '\r' <"$work/windows/$stream" >"$work/windows/$stream.lf"
    cmp "$work/linux/$stream" "$work/windows/$stream.lf" || { echo "$stream differs"; failed=1; }
  done
  local outputs=0
  for output in "$work"/linux/*_new.adi "$work"/linux/contest.2003/cup_new.adi; do
    cmp "$output" "$work/windows/${output#"$work"/linux/}" || failed=1
    outputs=$((outputs + 1))
  done
  echo "compared $outputs outputs of velmora-cli $*: $([ $failed = 0 ] && echo identical || echo DIFFERENT)"
  rm -rf "$work"
  return $failed
}

for arch in "${archs[@]}"; do
  echo "== $arch"
  run_arch "$arch"
done
bash scripts/build-windows.sh i686 >/dev/null
echo "i686 velmora.exe and velmora-cli.exe build"
