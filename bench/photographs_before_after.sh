#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-command time of `ondamere apply` on a 12-megapixel photograph (PNG and JPEG, in and out),
# this build against an earlier one, run alternately in one session; prints the median of each.
# Usage: bench/photographs_before_after.sh BEFORE_BIN AFTER_BIN PHOTO.png PHOTO.jpg [REPS]
set -euo pipefail
before=$1 after=$2 png=$3 jpeg=$4 reps=${5:-7}
work=$(mktemp -d "${TMPDIR:-/tmp}/ondamere-photo.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ONDAMERE_SETTINGS=$work/settings.bin
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); echo "$e - $s" | bc; }
for pair in "$png out.png" "$jpeg out.jpg"; do
  set -- $pair
  : >"$work/b"; : >"$work/a"
  for _ in $(seq 0 "$reps"); do
    seconds "$before" apply --preset Pond "$1" "$work/$2" >>"$work/b"
    seconds "$after" apply --preset Pond "$1" "$work/$2" >>"$work/a"
  done
  b=$(tail -n +2 "$work/b" | median) a=$(tail -n +2 "$work/a" | median)  # the first run warms up
  printf '%s -> %s: before %.3f s, after %.3f s, after/before %.3f\n' "$(basename "$1")" "$2" "$b" "$a" "$(echo "$a / $b" | bc -l)"
done
