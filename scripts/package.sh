#!/usr/bin/env bash
# Makes the packages into dist/:
#   velmora_<version>_<arch>.deb                    Debian 12 and later
#   velmora-<version>-windows-{x86_64,i686}.zip     the Windows programs, README, license
#   velmora-<version>-windows-x86_64-setup.exe      Windows installer (NSIS)
#   velmora-<version>.html                          the web page, one file for any browser
# The web page is also in the .deb (/usr/share/velmora/velmora.html) and in both zips.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages "${RUN_PACKAGES[@]}" dpkg-dev zip nsis "$(mingw_package x86_64)" "$(mingw_package i686)"

top=$PWD
dist=$top/dist
mkdir -p "$dist"
bash scripts/build-web.sh >/dev/null
page=$top/build-web/velmora.html

# --- Debian package -------------------------------------------------------
build=build-package
# Debian's hardening and optimisation flags, as a Debian build would use.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" --target velmora velmora-cli
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)

stage=$(mktemp -d /tmp/velmora-deb-XXXXXX)
trap 'rm -rf "$stage"' EXIT
# Staged where dpkg-shlibdeps expects a package's files.
root=$stage/shlibs/debian/velmora
DESTDIR=$root cmake --install "$build" >/dev/null
install -D -m 0644 "$page" "$root/usr/share/velmora/velmora.html"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root"/usr/bin/*
doc=$root/usr/share/doc/velmora
mkdir -p "$doc"
cp packaging/debian/copyright "$doc/copyright"
# A native package (no upstream tarball): changelog.gz, not changelog.Debian.gz.
sed "s/@VERSION@/$version/" packaging/debian/changelog | gzip -9n >"$doc/changelog.gz"
gzip -9n "$root"/usr/share/man/man1/*.1
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root"/usr/bin/*

# Dependencies from the binaries' own libraries, not a hand-made list.
mkdir -p "$root/DEBIAN" # marks the package's root for dpkg-shlibdeps
printf 'Source: velmora\n\nPackage: velmora\nArchitecture: any\n' >"$stage/shlibs/debian/control"
depends=$(cd "$stage/shlibs" && dpkg-shlibdeps -O debian/velmora/usr/bin/velmora debian/velmora/usr/bin/velmora-cli |
  sed -n 's/^shlibs:Depends=//p')

size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" packaging/debian/control >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
deb=$dist/velmora_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "built $deb"

# --- Windows --------------------------------------------------------------
# Text files for Windows users end their lines in CR LF.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

for warch in x86_64 i686; do
  bash scripts/build-windows.sh "$warch" >/dev/null
  bin=build-windows-$warch/app
  name=velmora-$version-windows-$warch
  folder=$stage/$name
  mkdir -p "$folder"
  cp "$bin"/cli/velmora-cli.exe "$folder/"
  if [ -f "$bin/win32/velmora.exe" ]; then cp "$bin/win32/velmora.exe" "$folder/"; fi
  "$warch-w64-mingw32-strip" "$folder"/*.exe
  sed "s/@VERSION@/$version/" packaging/windows/README.txt >"$stage/README.txt"
  crlf "$stage/README.txt" "$folder/README.txt"
  crlf LICENSE "$folder/LICENSE.txt"
  cp "$page" "$folder/velmora.html"
  rm -f "$dist/$name.zip"
  (cd "$stage" && zip -q -X -r "$dist/$name.zip" "$name")
  echo "built $dist/$name.zip"
done

cp "$page" "$dist/velmora-$version.html"
echo "built $dist/velmora-$version.html"

folder=$stage/velmora-$version-windows-x86_64
cp ui/icons/velmora.ico "$folder/"
window=()
[ -f "$folder/velmora.exe" ] && window=(-DWITH_WINDOW)
setup=$dist/velmora-$version-windows-x86_64-setup.exe
makensis -V2 -DVERSION="$version" -DFILES="$folder" -DOUTFILE="$setup" "${window[@]}" \
  packaging/windows/velmora.nsi
echo "built $setup"
