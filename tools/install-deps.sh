#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build and the tests need, only those that are missing.
# Usage: tools/install-deps.sh [all|build|windows|package|web|bench]
#   package: what packaging/make-packages.sh and its tests need; web: the browser page and its
#   tests; bench: the peers that bench/compare.sh times
set -euo pipefail
what=${1:-build}
build=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
       libpng-dev libdeflate-dev libspng-dev libjpeg62-turbo-dev libwebp-dev webp libgif-dev libimagequant-dev libfreetype-dev
       libtiff-dev libheif-dev libheif-examples libexiv2-dev liblcms2-dev libimage-exiftool-perl libjpeg-turbo-progs time
       libavcodec-dev libavformat-dev libswscale-dev ffmpeg fonts-dejavu-core fonts-dejavu-extra libsdl2-dev libx11-dev libmpfr-dev scdoc bash-completion man-db
       clang libclang-rt-14-dev xvfb xauth libgimp2.0-dev gimp openbox xdotool x11-utils
       desktop-file-utils appstream)
package=(build-essential debhelper dpkg-dev lintian zip unzip nsis)
# The browser page: its compiler, the browser its tests drive, and Node for both (npm comes with
# some Node packagings; Debian's own is a package of its own).
web=(emscripten chromium nodejs)
command -v npm >/dev/null || web+=(npm)
bench=(gegl gmic imagemagick graphicsmagick time)
windows=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64 wine wine64 wine32:i386 xvfb xauth libfreetype-dev fonts-dejavu-core fonts-dejavu-extra)
case $what in
  build) want=("${build[@]}") ;;
  windows) want=("${windows[@]}") ;;
  package) want=("${package[@]}") ;;
  web) want=("${web[@]}") ;;
  bench) want=("${bench[@]}") ;;
  all) want=("${build[@]}" "${windows[@]}" "${package[@]}" "${web[@]}") ;;
  *) echo "usage: $0 [all|build|windows|package|web|bench]" >&2; exit 2 ;;
esac
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
