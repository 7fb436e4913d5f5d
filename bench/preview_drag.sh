#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How well the preview follows the hand: the editing dialog headless on the bundled sample (Pond),
# with the real clock, a drag of the Wave-I intensity knob of 60 moves 16 ms apart (30 to the right
# and back, each one a new setting). Prints, per run, the longest time during the drag without a
# newly finished preview (from the first move to the last, the edges counted), how many previews
# finished during it, and how long after the last move its preview finished; then the medians.
#
# Usage: bench/preview_drag.sh [--threads N] [--reps N]   (default every core, 5 runs)
# Environment: ONDAMERE=PATH chooses the command (default build/release/bin/ondamere).
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
ondamere=${ONDAMERE:-$root/build/release/bin/ondamere}
reps=5
threads=()
while [ $# -gt 0 ]; do
  case $1 in
    --threads) threads=(--threads "$2"); shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    *) echo "usage: $0 [--threads N] [--reps N]" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d "${TMPDIR:-/tmp}/ondamere-preview-drag.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ONDAMERE_SETTINGS=$work/settings  # not the user's store
sample=$root/resources/samples/dragonfly.jpg

# Pond's Wave-I intensity knob is at x 570 on row y 132, one step a pixel.
{
  echo "wait 200"  # the dialog settles after its first preview
  echo "press left 570 132"
  for x in $(seq 571 600) $(seq 599 -1 570); do echo "move $x 132"; echo "wait 16"; done
  echo "release left 570 132"
  echo "wait 300"
  echo "key escape"
} >"$work/drag.txt"
first_move=3 last_move=$((3 + 2 * 59))  # script lines of the first and the last move

gaps=() settles=()
for rep in $(seq "$reps"); do
  "$ondamere" edit --preset Pond --clock real "${threads[@]}" --script "$work/drag.txt" \
    --transcript "$work/run.log" "$sample" "$work/out.png" 2>/dev/null || true
  # The transcript: `step LINE MS` when a step played, `preview MS` when a preview finished.
  read -r gap count settle < <(awk -v a="$first_move" -v b="$last_move" '
    $1 == "step" && $2 == a { start = $3 }
    $1 == "step" && $2 == b { end = $3 }
    $1 == "preview" { t[n++] = $2 }
    END {
      last = start; gap = 0; count = 0; settle = -1
      for (i = 0; i < n; i++) {
        if (t[i] <= start) continue
        if (t[i] > end) { if (settle < 0) settle = t[i] - end; continue }
        if (t[i] - last > gap) gap = t[i] - last
        last = t[i]; count++
      }
      if (end - last > gap) gap = end - last
      print gap, count, settle
    }' "$work/run.log")
  echo "run $rep: longest gap $gap ms, $count previews during the drag, the last $settle ms after the last move"
  gaps+=("$gap")
  settles+=("$settle")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(((reps + 1) / 2))p"; }
echo "longest gap between finished previews, median of $reps: $(median "${gaps[@]}") ms;" \
  "the last preview $(median "${settles[@]}") ms after the last move"
