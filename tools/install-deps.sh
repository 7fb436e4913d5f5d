#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Usage: tools/install-deps.sh [all|build|windows|bench]   (bench: the peers that bench/compare.sh times)
set -euo pipefail
what=${1:-build}
build=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
       libpng-dev libdeflate-dev libspng-dev libjpeg62-turbo-dev libwebp-dev webp libgif-dev libfreetype-dev
       libavcodec-dev libavformat-dev libswscale-dev ffmpeg fonts-dejavu-core libsdl2-dev libx11-dev
       clang libclang-rt-14-dev xvfb xauth libgimp2.0-dev gimp openbox xdotool x11-utils)
bench=(gegl gmic imagemagick graphicsmagick time)
windows=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64 wine wine64 wine32:i386 xvfb xauth libfreetype-dev fonts-dejavu-core)
case $what in
  build) want=("${build[@]}") ;;
  windows) want=("${windows[@]}") ;;
  bench) want=("${bench[@]}") ;;
  all) want=("${build[@]}" "${windows[@]}") ;;
  *) echo "usage: $0 [all|build|windows|bench]" >&2; exit 2 ;;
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
