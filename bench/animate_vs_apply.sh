#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times `ondamere animate` and a batch against the same work done by separate `ondamere apply`
# runs in a shell loop, in one run on the bundled 1000 x 750 sample:
#   1. 50 frames into a folder of PNG frames, against 50 applies writing the same frames;
#   2. a batch of 20 pictures (apply --out-dir), against 20 applies;
#   3. the animated WebP, APNG and GIF, against the frame folder;
#   4. 200 frames as an animated WebP, against a folder of 200 frames;
#   5. 50 frames as MP4 (H.264) and WebM (VP9), against the frame folder;
# with the peak memory (largest resident set) of each, beside the bytes of one frame.
#
# Usage: bench/animate_vs_apply.sh [--reps N]   (median of N timed runs per case, default 3)
# Environment: ONDAMERE=PATH chooses the command (default build/release/bin/ondamere).
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
ondamere=${ONDAMERE:-$root/build/release/bin/ondamere}
sample=$root/resources/samples/dragonfly.jpg
reps=3
if [ "${1:-}" = --reps ]; then
  [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "animate_vs_apply.sh: --reps takes a whole number above 0" >&2; exit 2; }
  reps=$2
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: $0 [--reps N]" >&2; exit 2; }
[ -x "$ondamere" ] || { echo "animate_vs_apply.sh: build first ($ondamere is missing)" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "animate_vs_apply.sh: needs /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ONDAMERE_SETTINGS=$work/settings.bin  # "Last Used" of these runs only
preset=Ondamere
frames=50
pictures=20
for i in $(seq -w 1 $pictures); do cp "$sample" "$work/photo-$i.jpg"; done

# Frame k of the default animation sweeps both waves to round(100 k / 49), 50 below that in the
# dialog's numbers.
apply_loop() {
  mkdir -p "$work/loop"
  for k in $(seq 0 $((frames - 1))); do
    sweep=$(((200 * k + frames - 1) / (2 * (frames - 1))))
    "$ondamere" apply --preset $preset --set wave1Sweep=$((sweep - 50)),wave2Sweep=$((sweep - 50)) "$sample" \
      "$work/loop/frame-$(printf %04d $((k + 1))).png"
  done
}
batch_loop() {
  mkdir -p "$work/each"
  for f in "$work"/photo-*.jpg; do "$ondamere" apply --preset $preset "$f" "$work/each/$(basename "$f")"; done
}
export -f apply_loop batch_loop
export ondamere preset frames sample work

# Each case: a name, what to remove before it, the command. The cases take turns, so that a
# change in the machine's load falls on all of them alike.
names=(folder loop batch each apply webp apng gif folder200 webp200 mp4 webm)
declare -A clean=(
  [folder]="$work/anim" [loop]="$work/loop" [batch]="$work/batch" [each]="$work/each" [apply]="$work/one.png"
  [webp]="$work/a.webp" [apng]="$work/a.png" [gif]="$work/a.gif" [folder200]="$work/anim200" [webp200]="$work/b.webp"
  [mp4]="$work/a.mp4" [webm]="$work/a.webm")
run_case() {
  case $1 in
    folder) "$ondamere" animate --preset $preset --frames $frames "$sample" "$work/anim/" ;;
    loop) apply_loop ;;
    batch) mkdir "$work/batch" && "$ondamere" apply --preset $preset --out-dir "$work/batch" "$work"/photo-*.jpg ;;
    each) batch_loop ;;
    apply) "$ondamere" apply --preset $preset "$sample" "$work/one.png" ;;
    webp) "$ondamere" animate --preset $preset --frames $frames "$sample" "$work/a.webp" ;;
    apng) "$ondamere" animate --preset $preset --frames $frames "$sample" "$work/a.png" ;;
    gif) "$ondamere" animate --preset $preset --frames $frames "$sample" "$work/a.gif" ;;
    folder200) "$ondamere" animate --preset $preset --frames 200 "$sample" "$work/anim200/" ;;
    webp200) "$ondamere" animate --preset $preset --frames 200 "$sample" "$work/b.webp" ;;
    mp4) "$ondamere" animate --preset $preset --frames $frames "$sample" "$work/a.mp4" ;;
    webm) "$ondamere" animate --preset $preset --frames $frames "$sample" "$work/a.webm" ;;
  esac
}
export -f run_case
declare -A times peak
for _ in $(seq "$reps"); do
  for name in "${names[@]}"; do
    rm -rf "${clean[$name]}"
    /usr/bin/time -f "%e %M" -o "$work/time" bash -c "run_case $name" >/dev/null 2>"$work/err" ||
      { cat "$work/err" >&2; exit 1; }
    read -r seconds kb <"$work/time"
    times[$name]+="$seconds "
    [ "$kb" -gt "${peak[$name]:-0}" ] && peak[$name]=$kb
  done
done
median() { printf '%s\n' $1 | sort -g | sed -n "$(((reps + 1) / 2))p"; }
declare -A t
for name in "${names[@]}"; do t[$name]=$(median "${times[$name]}"); done

frame_kb=$((1000 * 750 * 3 / 1024))
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() { printf '%-36s %8s %8s %10s %12s\n' "$@"; }
echo "ondamere animate and batches against separate applies; 1000 x 750, $frames frames, $pictures pictures, $(nproc) cores, median of $reps"
echo "one frame: $frame_kb KB; one apply: ${t[apply]} s, peak ${peak[apply]} KB (the largest resident set)"
row case seconds ratio "peak KB" "peak/frame"
row "animate, frame folder" "${t[folder]}" "$(ratio "${t[folder]}" "${t[loop]}")" "${peak[folder]}" "$(ratio "${peak[folder]}" $frame_kb)"
row "  against $frames applies in a loop" "${t[loop]}" 1.00 "${peak[loop]}" ""
row "apply --out-dir, $pictures pictures" "${t[batch]}" "$(ratio "${t[batch]}" "${t[each]}")" "${peak[batch]}" "$(ratio "${peak[batch]}" $frame_kb)"
row "  against $pictures applies in a loop" "${t[each]}" 1.00 "${peak[each]}" ""
for name in webp apng gif mp4 webm; do
  row "animate, $name against the folder" "${t[$name]}" "$(ratio "${t[$name]}" "${t[folder]}")" "${peak[$name]}" \
    "$(ratio "${peak[$name]}" $frame_kb)"
done
row "animate, 200 frames into a folder" "${t[folder200]}" 1.00 "${peak[folder200]}" "$(ratio "${peak[folder200]}" $frame_kb)"
row "  webp against the folder" "${t[webp200]}" "$(ratio "${t[webp200]}" "${t[folder200]}")" "${peak[webp200]}" \
  "$(ratio "${peak[webp200]}" $frame_kb)"
echo "peak memory against the folder's: $(for name in webp apng gif mp4 webm; do printf '%s %s  ' $name "$(ratio "${peak[$name]}" "${peak[folder]}")"; done)webp, 200 frames $(ratio "${peak[webp200]}" "${peak[folder200]}")"
echo "sizes: $(cd "$work" && du -k a.webp a.png a.gif a.mp4 a.webm | awk '{ printf "%s %d KB  ", $2, $1 }')frames $(du -sk "$work/anim" | cut -f1) KB"
