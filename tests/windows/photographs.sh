#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Photographs through the Windows command, checked by exiftool: the picture upright by its EXIF
# orientation (pixel for pixel the Linux command's, for PNG), the colour profile byte for byte,
# EXIF, XMP and IPTC kept, the thumbnail dropped, and --strip and --strip-all as the Linux command.
# data/wide.icc is a wide-gamut profile of our own, made with LittleCMS.
# Usage: tests/windows/photographs.sh LINUX_BUILD WINDOWS_BUILD WORK (Wine's prefix set by the caller)
set -euo pipefail
cd "$(dirname "$0")/../.."
linux=$1 windows=$2 work=$3/photographs
data=tests/windows/data
mkdir -p "$work"

# A camera's photograph in each format, of the orientation given (6: its stored picture turned left).
"$linux/bin/ondamere" apply --preset Pond "$data/photo.png" "$work/pond.jpg"
"$linux/bin/ondamere" apply --preset Pond "$data/mask.png" "$work/thumbnail.jpg"
camera() {  # FORMAT ORIENTATION: the photograph's path
  local path=$work/camera-$2.$1
  if [ ! -f "$path" ]; then
    if [ "$1" = jpg ]; then cp "$work/pond.jpg" "$path"; else cp "$data/photo.png" "$path"; fi
    # The PNG's density: 300 dots per inch.
    [ "$1" = jpg ] || exiftool -q -overwrite_original -PixelsPerUnitX=11811 -PixelsPerUnitY=11811 -PixelUnits=meters "$path"
    exiftool -q -q -overwrite_original -Artist='Ann Example' -DateTimeOriginal='2026:05:01 10:11:12' \
      -GPSLatitude=51.5 -GPSLatitudeRef=N -XMP-dc:Creator='Ann Example' -IPTC:Keywords=pond \
      "-ICC_Profile<=$data/wide.icc" "-ThumbnailImage<=$work/thumbnail.jpg" "-Orientation#=$2" "$path"
  fi
  echo "$path"
}

tag() { exiftool -s3 -n "-$1" "$2" | tr -d '\r'; }
failed=0
fail() {
  echo "windows-$arch: $*"
  failed=1
}
# IN's format and orientation, OUT's format, the flags and what OUT keeps: all, profile or
# nothing. PNG holds no IPTC. A PNG's pixels are the Linux command's; JPEG decoders differ.
cases=(
  "jpg|6|jpg||all"
  "jpg|8|png||all"
  "png|6|jpg||all"
  "png|3|png||all"
  "png|5|png||all"
  "png|8|png||all"
  "jpg|6|jpg|--strip|profile"
  "png|6|png|--strip-all|nothing"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r in orientation format flags kept <<<"$entry"
  input=$(camera "$in" "$orientation")
  name=$in-$orientation-$format${flags:+-${flags#--}}
  size="96 128"
  [ "$orientation" -ge 5 ] || size="128 96"
  # shellcheck disable=SC2086 # the flags are words
  "$linux/bin/ondamere" apply --preset Pond $flags "$input" "$work/$name-linux.$format"
  for arch in x86 x64; do
    out=$work/$name-$arch.$format
    # shellcheck disable=SC2086
    wine "$windows-$arch/bin/ondamere.exe" apply --preset Pond $flags "$input" "$out" || fail "$name failed"
    [ -f "$out" ] || continue
    [ "$(tag ImageSize "$out")" = "$size" ] || fail "$name is not upright: $(tag ImageSize "$out")"
    [ "$(tag Orientation "$out")" = "$([ "$kept" = all ] && echo 1)" ] || fail "$name: orientation $(tag Orientation "$out")"
    if [ "$in$format" = pngpng ] && ! "$linux/tests/windows/compare_pictures" "$work/$name-linux.$format" "$out" 0; then
      fail "$name differs from the Linux build"
    fi
    if [ "$kept" = nothing ]; then
      [ -z "$(tag ICC_Profile "$out")" ] || fail "$name keeps the profile"
    elif ! exiftool -b -ICC_Profile "$out" | cmp -s - "$data/wide.icc"; then
      fail "$name does not carry the profile byte for byte"
    fi
    expected() {  # TAG VALUE: VALUE when OUT keeps everything, else nothing
      local want=$2
      [ "$kept" = all ] || want=
      [ "$(tag "$1" "$out")" = "$want" ] || fail "$name: $1 is '$(tag "$1" "$out")', not '$want'"
    }
    expected Artist 'Ann Example'
    expected DateTimeOriginal '2026:05:01 10:11:12'
    expected GPSLatitude 51.5
    expected XMP-dc:Creator 'Ann Example'
    [ "$in$format" = jpgjpg ] && expected IPTC:Keywords pond
    [ "$in$format$kept" = pngjpgall ] && expected JFIF:XResolution 300
    [ "$in$format" = pngpng ] && expected PixelsPerUnitX 11811
    [ -z "$(tag ThumbnailImage "$out")" ] || fail "$name keeps the thumbnail"
  done
done
# Metadata blocks out of their bounds are left behind: the picture goes on without them.
{
  head -c 2 "$work/pond.jpg"
  printf '\xff\xed\x00\x1ePhotoshop 3.0\x008BIM\x04\x04\x00\x00\xff\xff\xff\xffab'   # IPTC larger than its block
  printf '\xff\xed\x00\x1dPhotoshop 3.0\x008BIM\x04\x05\x00\x00\x00\x00\x00\x01x'    # an odd last resource
  printf '\xff\xe2\x00\x13ICC_PROFILE\x00\x02\x01abc'  # part 2 of 1
  printf '\xff\xe2\x00\x0eICC_PROFILE\x00'               # no part number
  printf '\xff\xe1\x00\x10Exif\x00\x00II*\x00\xff\xff\xff\xff'  # IFD0 past the end
  tail -c +3 "$work/pond.jpg"
} >"$work/hostile.jpg"
for arch in x86 x64; do
  out=$work/hostile-$arch.jpg
  if ! wine "$windows-$arch/bin/ondamere.exe" apply --preset Pond "$work/hostile.jpg" "$out"; then
    fail "a JPEG with broken metadata blocks is refused"
  elif [ -n "$(tag ICC_Profile "$out")$(tag IPTC:all "$out")$(tag EXIF:all "$out")" ]; then
    fail "a JPEG's broken profile, IPTC or EXIF is written to OUT"
  fi
done
exit $failed
