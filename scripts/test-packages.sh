#!/usr/bin/env bash
# Builds the packages (scripts/package.sh) and tries them as a user would:
# the .deb installed with apt-get, used and removed again; the Windows
# installer run silently under Wine, used and uninstalled; the zips' contents.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
bash scripts/package.sh
need_packages lintian desktop-file-utils appstream xvfb xauth xdotool wine wine64 unzip

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
deb=$(ls dist/velmora_"$version"_*.deb)
expected=$PWD/examples/cup-expected.adi
work=$(mktemp -d /tmp/velmora-packages-XXXXXX)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

echo "== lintian, desktop-file-validate, appstreamcli"
lintian --fail-on error "$deb"
dpkg-deb -x "$deb" "$work/deb"
desktop-file-validate "$work/deb/usr/share/applications/velmora.desktop"
appstreamcli validate --no-net "$work"/deb/usr/share/metainfo/*.metainfo.xml

echo "== the .deb, installed, used and removed"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
for file in $files; do [ ! -e "$file" ] || fail "$file is there before the install"; done
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$PWD/$deb" >/dev/null ||
  { "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$PWD/$deb" >/dev/null; }
[ "$(command -v velmora-cli)" = /usr/bin/velmora-cli ] || fail "velmora-cli is not on the PATH"
mkdir "$work/linux"
cp examples/cup.edi "$work/linux/"
(cd "$work/linux" && velmora-cli cup.edi >/dev/null)
cmp "$work/linux/cup_new.adi" "$expected" || fail "the installed velmora-cli wrote other bytes"
[ "$(velmora --version)" = "velmora $version" ] || fail "velmora --version"
cmp /usr/share/velmora/velmora.html build-web/velmora.html || fail "the installed web page differs"
cmp "dist/velmora-$version.html" build-web/velmora.html || fail "dist's web page differs"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  velmora & pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^VELMORA \(ADIF\)$" | head -n 1) || true
  kill "$pid"
  [ -n "$window" ]' || fail "the installed velmora showed no window titled VELMORA (ADIF)"
echo "installed: velmora-cli converts the example, velmora shows its window"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq velmora >/dev/null
for file in $files; do [ ! -e "$file" ] || fail "$file is left after the removal"; done
echo "removed: none of its $(echo "$files" | wc -w) files left"

echo "== the Windows installer under Wine"
wine64=$(wine_loader x86_64)
"$wine64" wineboot --init >/dev/null 2>&1 || true
"$wine64" "dist/velmora-$version-windows-x86_64-setup.exe" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/VELMORA"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VELMORA"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VELMORA'
programs=(velmora-cli.exe)
[ -f "build-windows-x86_64/app/win32/velmora.exe" ] && programs+=(velmora.exe)
for file in "${programs[@]}" README.txt LICENSE.txt velmora.ico uninstall.exe; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$menu/VELMORA.lnk" ] || fail "no Start menu entry"
tr -d '\0' <"$menu/VELMORA.lnk" | grep -q "EDI to ADIF for a logbook, and ADIF to the EDI logs" ||
  fail "the Start menu entry does not describe both directions"
registry=$("$wine64" reg query "$key" | tr -d '\r')
for value in "DisplayName    REG_SZ    VELMORA" "DisplayVersion    REG_SZ    $version" \
  "Publisher    REG_SZ    The VELMORA developers" 'DisplayIcon    REG_SZ    C:\Program Files\VELMORA\velmora.ico'; do
  grep -qF "$value" <<<"$registry" || fail "uninstall entry lacks: $value"
done
mkdir "$work/windows"
cp examples/cup.edi "$work/windows/"
(cd "$work/windows" && "$wine64" "$installed/velmora-cli.exe" cup.edi >/dev/null)
cmp "$work/windows/cup_new.adi" "$expected" || fail "the installed velmora-cli.exe wrote other bytes"
echo "installed: files, Start menu entry, uninstall entry; velmora-cli.exe converts the example"
"$wine64" "C:\\Program Files\\VELMORA\\uninstall.exe" /S
wineserver -w
[ ! -e "$installed" ] || fail "left after uninstalling: $(ls "$installed")"
[ ! -e "$menu" ] || fail "Start menu entry left after uninstalling"
! "$wine64" reg query "$key" >/dev/null 2>&1 || fail "uninstall entry left after uninstalling"
echo "uninstalled: nothing left"

echo "== the zips"
for arch in x86_64 i686; do
  zip=dist/velmora-$version-windows-$arch.zip
  folder=velmora-$version-windows-$arch
  listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  wanted=$(printf '%s\n' "$folder/" "${programs[@]/#/$folder/}" "$folder/README.txt" \
    "$folder/LICENSE.txt" "$folder/velmora.html" | sort | tr '\n' ' ')
  [ "$listed" = "$wanted" ] || fail "$zip holds: $listed"
  for program in "${programs[@]}"; do
    # The version resource carries the one version number (UTF-16 strings).
    unzip -p "$zip" "$folder/$program" >"$work/$program"
    strings -el "$work/$program" | grep -qx "$version" || fail "$program in $zip: no version $version"
    strings -el "$work/$program" | grep -qx "$program" || fail "$program in $zip: no file name"
  done
  for text in README.txt LICENSE.txt; do
    unzip -p "$zip" "$folder/$text" | grep -qv $'\r$' && fail "$text in $zip has a line without CR LF"
  done
  echo "$zip: $listed"
done
echo "packages: all checks passed"
