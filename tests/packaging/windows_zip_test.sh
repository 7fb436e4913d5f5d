#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows download unpacked into an empty folder: each word size's ondamere.exe, under Wine,
# applies the Ondamere.8bf beside it and gives the Linux command's pixels, byte for byte (the PNG
# encoders differ); the .8bf files are the builds' own.
# Usage: windows_zip_test.sh PACKAGE_DIR LINUX_BUILD SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/missing.sh"
packages=$(realpath "$1") build=$(realpath "$2") source=$(realpath "$3")
zip=$(echo "$packages"/ondamere-*-windows.zip)
[ -f "$zip" ] || missing "no Windows zip in $packages: run packaging/make-packages.sh"
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all ONDAMERE_SETTINGS=$work/settings.bin
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip")
top=$(echo "$work/unpacked"/ondamere-*-windows)
[ -f "$top/README.txt" ] && [ -f "$top/LICENSES.txt" ] || { echo "README.txt or LICENSES.txt missing"; exit 1; }
# Ours, the photograph's and each bundled library's licence.
for text in "License: Expat" "License: CC-BY-SA-4.0" "GCC Runtime Library Exception" "winpthreads" "Bitstream Vera"; do
  grep -q "$text" "$top/LICENSES.txt" || { echo "LICENSES.txt lacks \"$text\""; exit 1; }
done
wineboot --init >/dev/null 2>&1
picture=$source/tests/windows/data/photo.png
"$build/bin/ondamere" apply --preset Pond "$picture" "$work/linux.png"
failed=0
for entry in 32-bit:x86 64-bit:x64; do
  folder=$top/${entry%:*} tree=$source/build/windows-${entry#*:}
  if ! cmp "$folder/Ondamere.8bf" "$tree/bin/Ondamere.8bf"; then
    echo "${entry%:*}: Ondamere.8bf is not the build's ($tree/bin)"; failed=1
  fi
  # Run from elsewhere: the command finds its module beside itself, not in the working folder.
  (cd "$work" && wine "$folder/ondamere.exe" apply --preset Pond "$picture" "$work/${entry%:*}.png")
  if "$build/tests/windows/compare_pictures" "$work/linux.png" "$work/${entry%:*}.png"; then
    echo "${entry%:*}: ondamere.exe apply gives the Linux pixels, byte for byte"
  else
    echo "${entry%:*}: ondamere.exe apply differs from the Linux command"; failed=1
  fi
done
exit $failed
