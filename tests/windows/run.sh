#!/usr/bin/env bash
# Builds the Windows module and command for both word sizes and tests them under Wine: the tests
# of each Windows build, then `ondamere.exe apply` compared byte for byte with the Linux command
# on the same pictures and settings.
# Usage: tests/windows/run.sh [LINUX_BUILD]   (a built Linux tree, default build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
linux=$(realpath "${1:-build/release}")
jobs=${JOBS:-$(nproc)}

# Headless Wine in a prefix of its own, gone afterwards.
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
unset DISPLAY
export ONDAMERE_SETTINGS=$work/linux-settings  # the Linux command's store, not the user's
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1

for arch in x86 x64; do
  cmake --preset windows-$arch
  cmake --build --preset windows-$arch -j "$jobs"
  ctest --preset windows-$arch -j "$jobs"
done

# Byte differences each case may show, per word size (see the README's Windows section); none.
declare -A allowed=()
data=tests/windows/data
cases=(
  "pond|photo.png|--preset Pond"
  "whirlpool-masked|photo.png|--preset Whirlpool --mask $data/mask.png"
  "ondamere-alpha-masked|photo_alpha.png|--preset Ondamere --mask $data/mask.png"
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name input options <<<"$entry"
  # shellcheck disable=SC2086 # the options are words
  "$linux/bin/ondamere" apply "$data/$input" "$work/$name-linux.png" $options
  for arch in x86 x64; do
    # shellcheck disable=SC2086
    wine "build/windows-$arch/bin/ondamere.exe" apply "$data/$input" "$work/$name-$arch.png" $options
    if ! "$linux/tests/windows/compare_pictures" "$work/$name-linux.png" "$work/$name-$arch.png" \
        "${allowed[$name-$arch]:-0}"; then
      echo "windows-$arch: $name differs from the Linux build"
      failed=1
    fi
  done
done
[ $failed -eq 0 ] && echo "Windows: both word sizes give the Linux build's bytes"
exit $failed
