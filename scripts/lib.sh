# Shared by the scripts: install the Debian packages that are missing.
need_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the two programs needs on Debian; then what their tests add.
RUN_PACKAGES=(cmake ninja-build g++ libcli11-dev hamradio-files qt6-base-dev libgl-dev fonts-dejavu-core
  fonts-liberation)
BUILD_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libgmock-dev)

# Debian's mingw-w64 cross compiler for an architecture (i686 or x86_64).
mingw_package() {
  case "$1" in
    i686) echo g++-mingw-w64-i686-posix ;;
    x86_64) echo g++-mingw-w64-x86-64-posix ;;
    *) echo "unknown architecture: $1 (i686 or x86_64)" >&2; return 1 ;;
  esac
}

# The Wine loader for Windows programs of an architecture. Always the loader
# itself, never /usr/bin/wine: that one takes the 32-bit loader whenever wine32
# is installed, even where the kernel cannot run it.
wine_loader() {
  case "$1" in
    i686) echo /usr/lib/wine/wine ;;
    x86_64) echo /usr/lib/wine/wine64 ;;
    *) echo "unknown architecture: $1 (i686 or x86_64)" >&2; return 1 ;;
  esac
}

# Whether this machine runs 32-bit x86 programs: some kernels have that switched
# off ("Exec format error"). Decided by trying a tiny static i386 program that
# exits with 42, before anything 32-bit is installed. VELMORA_ASSUME_NO_32BIT=1
# answers no without trying.
runs_32bit_programs() {
  [ "${VELMORA_ASSUME_NO_32BIT:-0}" = 1 ] && return 1
  local probe status=0
  probe=$(mktemp /tmp/velmora-probe32-XXXXXX)
  echo 'f0VMRgEBAQAAAAAAAAAAAAIAAwABAAAAVIAECDQAAAAAAAAAAAAAADQAIAABAAAAAAAAAAEAAAAAAAAAAIAECACABAhgAAAAYAAAAAUAAAAAEAAAuyoAAAC4AQAAAM2A' |
    base64 -d >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || status=$?
  rm -f "$probe"
  [ "$status" = 42 ]
}
