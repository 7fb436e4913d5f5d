#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the editing dialog headless on the bundled sample: a slider move to its finished preview,
# and a fast drag of 30 moves (each arriving inside the pass the previous one started, at its
# second checkpoint) against a slow one (each move after its pass finished).
#
# Usage: bench/dialog_drag.sh [--reps N]     (default 5 timed runs per case, the median shown)
# Environment: ONDAMERE=PATH chooses the command (default build/release/bin/ondamere).
#
# Every case opens the dialog with the preset Pond, lets the first preview finish and cancels;
# the figures are each case's time minus that of the dialog alone. The fast and the slow drag must
# end on the same picture: the finished preview of the last position.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
ondamere=${ONDAMERE:-$root/build/release/bin/ondamere}
reps=5
[ "${1:-}" = --reps ] && { reps=$2; shift 2; }
[ $# -eq 0 ] || { echo "usage: $0 [--reps N]" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/ondamere-drag.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ONDAMERE_SETTINGS=$work/settings  # not the user's store
sample=$root/resources/samples/dragonfly.jpg

# Pond's Wave-I intensity knob is at x 570 on row y 132.
{ echo "wait 60"; echo "key escape"; } >"$work/open.txt"
{ echo "press left 570 132"; echo "move 571 132"; echo "release left 571 132"; echo "wait 60"; echo "key escape"; } \
  >"$work/move.txt"
drag() {  # $1: what comes before each move
  echo "press left 570 132"
  echo "move 571 132"  # starts the first pass
  for x in $(seq 572 600); do [ -n "$1" ] && echo "$1"; echo "move $x 132"; done
  echo "release left 600 132"; echo "wait 60"; echo "shot end"; echo "key escape"
}
drag "checkpoint 2" >"$work/fast.txt"
drag "" >"$work/slow.txt"

milliseconds() {  # the median time of the script $1, in ms
  local times=()
  for _ in $(seq "$reps"); do
    local start end
    start=$(date +%s%N)
    "$ondamere" edit --preset Pond --script "$work/$1.txt" --shots "$work/$1" --transcript "$work/$1.log" \
      "$sample" "$work/out.png" 2>/dev/null || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((reps + 1) / 2))p"
}

open=$(milliseconds open)
move=$(milliseconds move)
fast=$(milliseconds fast)
slow=$(milliseconds slow)
missed=$(grep -c checkpoint-missed "$work/fast.log" || true)
pass=$((move - open))
echo "dialog alone (open, first preview, cancel): $open ms"
echo "one slider move to its finished preview: $pass ms"
echo "fast drag of 30 moves: $((fast - open)) ms ($(awk "BEGIN{printf \"%.2f\", ($fast - $open) / $pass}") passes; moves not delivered inside a pass: $missed)"
echo "slow drag of 30 moves: $((slow - open)) ms ($(awk "BEGIN{printf \"%.2f\", ($slow - $open) / $pass}") passes)"
if cmp -s "$work/fast/end.png" "$work/slow/end.png"; then
  echo "both drags end on the same finished preview"
else
  echo "the drags end on different pictures"; exit 1
fi
