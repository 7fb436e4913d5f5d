#!/usr/bin/env bash
# Builds the Windows module and command for both word sizes and tests them under Wine: the tests
# of each Windows build (the dialogs in real windows on a virtual X server of its own), then
# `ondamere.exe apply` compared byte for byte with the Linux command on the same pictures and settings.
# Usage: tests/windows/run.sh [LINUX_BUILD [WINDOWS_BUILD]]
#   LINUX_BUILD    a built Linux tree, default build/release
#   WINDOWS_BUILD  where the Windows trees go, WINDOWS_BUILD-x86 and WINDOWS_BUILD-x64 (configured
#                  with the windows-x86 and windows-x64 presets); default build/windows
set -euo pipefail
cd "$(dirname "$0")/../.."
# Every Wine process of the run shares one virtual screen, large enough for the main dialog.
if [ -z "${ONDAMERE_WINE_SCREEN:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" env ONDAMERE_WINE_SCREEN=1 "$0" "$@"
fi
linux=$(realpath "${1:-build/release}")
windows=${2:-build/windows}
jobs=${JOBS:-$(nproc)}

# Wine in a prefix of its own, gone afterwards.
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
export ONDAMERE_SETTINGS=$work/linux-settings  # the Linux command's store, not the user's
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1

for arch in x86 x64; do
  cmake --preset windows-$arch -B "$windows-$arch"
  cmake --build "$windows-$arch" -j "$jobs"
  ctest --test-dir "$windows-$arch" -j "$jobs" --output-on-failure --no-tests=error
done

# Byte differences each case may show, per word size: none, the bytes are the Linux build's.
declare -A allowed=()
data=tests/windows/data
cases=(
  "pond|photo.png|--preset Pond"
  "whirlpool-masked|photo.png|--preset Whirlpool --mask $data/mask.png"
  "ondamere-alpha-masked|photo_alpha.png|--preset Ondamere --mask $data/mask.png"
  "pond-16-bit-masked|photo16.png|--preset Pond --mask $data/mask16.png"
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name input options <<<"$entry"
  # shellcheck disable=SC2086 # the options are words
  "$linux/bin/ondamere" apply "$data/$input" "$work/$name-linux.png" $options
  for arch in x86 x64; do
    # shellcheck disable=SC2086
    wine "$windows-$arch/bin/ondamere.exe" apply "$data/$input" "$work/$name-$arch.png" $options
    if ! "$linux/tests/windows/compare_pictures" "$work/$name-linux.png" "$work/$name-$arch.png" \
        "${allowed[$name-$arch]:-0}"; then
      echo "windows-$arch: $name differs from the Linux build"
      failed=1
    fi
  done
done
[ $failed -eq 0 ] && echo "Windows: both word sizes give the Linux build's bytes"
exit $failed
