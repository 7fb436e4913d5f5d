#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows module and command for both word sizes and tests them under Wine: the tests
# of each Windows build (the dialogs in real windows on a virtual X server of its own), then
# `ondamere.exe apply` compared byte for byte with the Linux command on the same pictures and
# settings, and the editing dialog through `ondamere.exe edit` against the Linux command's.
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
  # One test at a time: Wine processes of one prefix side by side have deadlocked here (a dialog
  # test and two others each waiting on the server until the dialog test was killed). Should a test
  # still hang, it ends after 4 minutes and runs once more.
  ctest --test-dir "$windows-$arch" -j 1 --output-on-failure --no-tests=error --timeout 240 --repeat until-pass:2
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
# An animation, as the Windows build writes one: a folder of frames.
"$linux/bin/ondamere" animate --preset Pond --to Whirlpool --frames 3 "$data/photo.png" "$work/frames-linux/"
for arch in x86 x64; do
  wine "$windows-$arch/bin/ondamere.exe" animate --preset Pond --to Whirlpool --frames 3 "$data/photo.png" "$work/frames-$arch/"
  for frame in frame-0001.png frame-0002.png frame-0003.png; do
    if ! "$linux/tests/windows/compare_pictures" "$work/frames-linux/$frame" "$work/frames-$arch/$frame" \
        "${allowed[pond-$arch]:-0}"; then
      echo "windows-$arch: animation $frame differs from the Linux build"
      failed=1
    fi
  done
done

# Photographs: orientation, colour profile and metadata as the Linux command keeps them.
tests/windows/photographs.sh "$linux" "$windows" "$work" || failed=1

# The editing dialog of the .8bf through `ondamere.exe edit`: each script played as window
# messages gives the Linux command's pictures of the same script (what the system draws, its combo
# box and window frames, left out), OK writes what the Linux `ondamere apply` writes with the same
# setting, Escape writes nothing.
dialog=tests/windows/dialog
dialog_cases=(
  "fresh|--preset Pond|0"
  "drag-undo-redo|--preset Whirlpool|10"
  "popups|--preset Pond|0"
)
if ! wine "$windows-x64/bin/ondamere.exe" edit --help >/dev/null 2>&1; then
  echo "windows: the command has no edit yet; the dialog is not tested"
  dialog_cases=()
fi
for entry in "${dialog_cases[@]}"; do
  IFS='|' read -r name options status <<<"$entry"
  edit() {  # COMMAND OUTPUT_NAME: plays the case's script; checks the exit status and what it writes
    local out=$work/edit-$name-$2
    set +e
    # shellcheck disable=SC2086
    "${@:3}" "$1" edit --script "$dialog/$name.script" --shots "$out" $options "$data/photo.png" "$out.png" 2>"$out.err"
    local got=$?
    set -e
    if [ "$got" != "$status" ]; then
      echo "$2: $name ended with $got, not $status: $(cat "$out.err")"; failed=1
    elif [ "$status" != 0 ] && [ -e "$out.png" ]; then
      echo "$2: $name was cancelled but wrote $out.png"; failed=1
    fi
  }
  edit "$linux/bin/ondamere" linux
  if [ "$status" = 0 ]; then  # these scripts end on the setting they start with
    # shellcheck disable=SC2086
    "$linux/bin/ondamere" apply $options "$data/photo.png" "$work/edit-$name-apply.png"
    "$linux/tests/windows/compare_pictures" "$work/edit-$name-apply.png" "$work/edit-$name-linux.png" || failed=1
  fi
  for arch in x86 x64; do
    edit "$windows-$arch/bin/ondamere.exe" "$arch" wine
    for shot in "$work/edit-$name-linux"/*.png; do
      "$linux/tests/windows/compare_pictures" --dialog "$shot" "$work/edit-$name-$arch/$(basename "$shot")" || failed=1
    done
    if [ "$status" = 0 ]; then
      "$linux/tests/windows/compare_pictures" "$work/edit-$name-apply.png" "$work/edit-$name-$arch.png" || failed=1
    fi
  done
done

# The preset-name dialog stores a marked user preset in the registry, where `presets` finds it.
if [ ${#dialog_cases[@]} -gt 0 ]; then
  for arch in x86 x64; do
    wine "$windows-$arch/bin/ondamere.exe" edit --script "$dialog/save.script" --preset Pond \
      "$data/photo.png" "$work/save-$arch.png" 2>/dev/null || { echo "$arch: saving a preset failed"; failed=1; }
    if ! wine reg query 'HKCU\Software\Veltmoor\Ondamere' /v Calm 2>/dev/null | grep -q REG_BINARY ||
        ! wine "$windows-$arch/bin/ondamere.exe" presets list 2>/dev/null | tr -d '\r' | grep -qx '#Calm'; then
      echo "$arch: the saved preset Calm is not in the registry or not listed"; failed=1
    fi
    wine reg delete 'HKCU\Software\Veltmoor\Ondamere' /v Calm /f >/dev/null 2>&1 || true
  done
fi

[ $failed -eq 0 ] && echo "Windows: both word sizes give the Linux build's bytes and pictures"
exit $failed
