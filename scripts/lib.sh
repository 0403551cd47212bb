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

# What building the programs and their tests needs on Debian.
BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libcli11-dev qt6-base-dev
  libgl-dev fonts-dejavu-core fonts-liberation)

# Debian's mingw-w64 cross compiler for an architecture (i686 or x86_64).
mingw_package() {
  case "$1" in
    i686) echo g++-mingw-w64-i686-posix ;;
    x86_64) echo g++-mingw-w64-x86-64-posix ;;
    *) echo "unknown architecture: $1 (i686 or x86_64)" >&2; return 1 ;;
  esac
}
