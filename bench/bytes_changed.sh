#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the pixels that differ between this build's output and an earlier build's, on the
# 12-megapixel photograph of bench/compare.sh, for every built-in preset and a number of random
# settings, with the largest difference of a channel.
#
# Usage: bench/bytes_changed.sh --before PATH [--random N] [--seed S]
#   --before PATH  the earlier build's command (its bin/ondamere)
#   --random N     random settings besides the presets (default 20)
#   --seed S       seed of the random settings (default 21)
# Environment: ONDAMERE=PATH chooses this build's command (default build/release/bin/ondamere).
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
before=""
count=20
seed=21
die() { echo "bytes_changed.sh: $*" >&2; exit 1; }
while [ $# -gt 0 ]; do
  case $1 in
    --before) [ $# -ge 2 ] || die "--before needs a path"; before=$2; shift 2 ;;
    --random) [ $# -ge 2 ] || die "--random needs a value"; count=$2; shift 2 ;;
    --seed) [ $# -ge 2 ] || die "--seed needs a value"; seed=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/{/^set -euo/d;/SPDX-License-Identifier/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
    *) die "unknown argument '$1' (see --help)" ;;
  esac
done
[ -x "$before" ] || die "--before must name an earlier build's bin/ondamere"
now=${ONDAMERE:-$root/build/release/bin/ondamere}
[ -x "$now" ] || die "$now is missing: build first"
photo=$root/build/bench/dragonfly-12mp.png
[ -s "$photo" ] || die "$photo is missing: bench/compare.sh makes it"
command -v compare >/dev/null || die "ImageMagick's compare is missing: tools/install-deps.sh bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/ondamere-bytes.XXXXXX") || die "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
export ONDAMERE_SETTINGS="$work/settings"

# A random setting over the dialog's ranges, as --set takes it: every parameter with its form
# from `ondamere presets --help` ("-50 to 50", "x,y: -25 to 25 each", "MODE,RRGGBB").
random_setting() {
  "$now" presets --help | sed -n '/^Parameters/,/^$/p' | grep '^  [a-zA-Z]' |
    awk -v seed="$1" 'BEGIN { srand(seed); split("Foreground Background Picker Transparent", mode, " ") }
      function pick(low, high) { return low + int(rand() * (high - low + 1)) }
      { name = $1
        if ($2 == "MODE,RRGGBB") value = mode[pick(1, 4)] "," sprintf("%02X%02X%02X", pick(0, 255), pick(0, 255), pick(0, 255))
        else if ($3 == "to") value = pick($2, $4)
        else value = pick($3, $5) "," pick($3, $5)
        s = s (s == "" ? "" : ",") name "=" value }
      END { print s }'
}

# The earlier build may read --set otherwise: both get the setting as a record, made by this one.
record_of() {  # setting, record file
  "$now" apply --preset Pond --set "$1" "$tiny" "$work/tiny-out.png" || die "this build refused the setting $1"
  "$now" presets export "Last Used" "$2"
}

run_case() {  # name, options...
  local name=$1; shift
  "$before" apply "$@" "$photo" "$work/before.png" || die "the earlier build failed on $name"
  "$now" apply "$@" "$photo" "$work/now.png" || die "this build failed on $name"
  local differ largest
  differ=$(compare -metric AE "$work/before.png" "$work/now.png" null: 2>&1 || true)
  differ=$(awk -v n="$differ" 'BEGIN { printf "%d", n }')  # it may print 1.2e+06
  largest=$(convert "$work/before.png" "$work/now.png" -compose difference -composite -format '%[fx:int(maxima * 255 + 0.5)]' info:)
  printf '%-14s %12s %8s\n' "$name" "$differ" "$largest"
  total=$((total + differ))
}

printf '%-14s %12s %8s\n' setting "pixels differ" largest
total=0
while IFS= read -r preset; do
  run_case "$preset" --preset "$preset"
done < <("$now" presets list | sed -n 's/^ \{0,1\}//p' | grep -v '^>')
tiny=$work/tiny.png
convert -size 4x4 xc:gray "$tiny"
for i in $(seq 1 "$count"); do
  record_of "$(random_setting $((seed * 1000 + i)))" "$work/random.rec"
  run_case "random $i" --record "$work/random.rec"
done
echo "total differing pixels: $total"
