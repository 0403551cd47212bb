#!/usr/bin/env bash
# Makes the PNG icons and the Windows .ico from ui/icons/velmora.xpm (32x32).
# Their output is kept in the repository, so builds do not need ImageMagick;
# run this again after changing the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages imagemagick

icons=ui/icons
for size in 16 24 32 48 64 128 256; do
  # Point sampling keeps the picture's hard pixel edges.
  convert "$icons/velmora.xpm" -filter point -resize "${size}x$size" -strip \
    "PNG32:$icons/velmora-$size.png"
done
convert "$icons/velmora-16.png" "$icons/velmora-24.png" "$icons/velmora-32.png" \
  "$icons/velmora-48.png" "$icons/velmora-256.png" "$icons/velmora.ico"
ls -l "$icons"
