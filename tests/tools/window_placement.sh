#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `ondamere edit` in a real window with a window manager, on screens of several sizes and
# densities (the screen's own, or the Xft.dpi resource a desktop sets): the window, with its frame, lies whole on the screen at the scale expected, and a
# --scale that cannot fit is reduced with a word on stderr.
# Usage: window_placement.sh ONDAMERE_COMMAND SAMPLE   (runs its own virtual displays)
set -euo pipefail
command=$(realpath "$1") sample=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# One screen: WIDTHxHEIGHT DPI EXPECTED_SCALE [edit options...]
case_on_screen() {
  local screen=$1 dpi=$2 expected=$3
  shift 3
  xvfb-run -a -s "-screen 0 ${screen}x24 -dpi $dpi" bash -s "$command" "$sample" "$work" "$screen" "$expected" "$@" <<'EOF'
set -uo pipefail
command=$1 sample=$2 work=$3 screen=$4 expected=$5
shift 5
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break; sleep 0.1; done
# The density a desktop announces, which goes before the screen's own.
[ -n "${XFT_DPI:-}" ] && xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$XFT_DPI"
ONDAMERE_SETTINGS=$work/settings "$command" edit "$@" "$sample" "$work/out.png" 2>"$work/stderr.txt" &
edit=$!
id=""
for _ in $(seq 300); do
  id=$(xwininfo -root -tree | awk '/"Veltmoor Plugins : Ondamere/ {print $1; exit}')
  [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable' && break
  sleep 0.1
done
# The window manager has framed and placed it.
for _ in $(seq 100); do
  [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= ' && break
  sleep 0.1
done
sleep 0.5
status=0
if [ -z "$id" ]; then
  echo "$screen: no dialog window"
  status=1
else
  read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                              /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  sw=${screen%x*} sh=${screen#*x}
  echo "$screen: client $w x $h at ($x, $y), frame $left $right $top $bottom"
  [ "$w" -eq $((776 * expected)) ] && [ "$h" -eq $((546 * expected)) ] || { echo "$screen: not at scale $expected"; status=1; }
  if [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ] || [ $((x + w + right)) -gt "$sw" ] || [ $((y + h + bottom)) -gt "$sh" ]; then
    echo "$screen: the window is not whole on the screen"
    status=1
  fi
fi
# Ctrl-C ends the windowed dialog as it ends apply: 130, and no crash on the way out.
kill -INT "$edit" 2>/dev/null
wait "$edit"
code=$?
[ $code -eq 130 ] || { echo "$screen: edit ended with status $code after Ctrl-C, not 130"; status=1; }
kill "$wm" 2>/dev/null
exit $status
EOF
}

check() {
  if ! case_on_screen "$@"; then
    failures=$((failures + 1))
  fi
}
check 1280x900 96 1 --scale 2
grep -q "scale 2 does not fit the screen's work area (1280 x 900); the dialog is shown at scale 1" "$work/stderr.txt" ||
  { echo "no word of the reduced scale: $(cat "$work/stderr.txt")"; failures=$((failures + 1)); }
check 1920x1200 192 2
XFT_DPI=192 check 1920x1200 96 2
XFT_DPI=96 check 1920x1200 192 1
check 1600x1200 96 2 --scale 2
check 1024x768 96 1
if [ $failures -ne 0 ]; then
  echo "$failures placements wrong"
  exit 1
fi
echo "every window whole on its screen at the expected scale"
