#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `ondamere edit` in a real window with a window manager: the dialog, the colour chooser opened
# from the swatch's Picker, and the chooser after a click in its colour field, each grabbed from
# the screen once settled, are the same pixels as the headless run's pictures of the same steps.
# Usage: chooser_window.sh ONDAMERE_COMMAND SETTLED_GRAB SAMPLE   (on a display, with openbox and xdotool)
set -euo pipefail
command=$(realpath "$1") grabber=$(realpath "$2") sample=$(realpath "$3")
work=$(mktemp -d)
pids=()
cleanup() {
  for picture in "$work"/real-*.png; do  # kept in the working folder to look at, beside the headless ones
    [ -f "$picture" ] || continue
    name=${picture##*/real-}
    cp "$picture" "chooser-window-$name"
    cp "$work/headless/$name" "chooser-window-${name%.png}-headless.png"
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
options=(--preset Pond --set backgroundColor=Picker,E3D9CB)
# Dialog positions: the swatch, the panel's Picker row, the top of the chooser's field at hue 180.
swatch="573 16" picker="500 80" field="328 192"

# The headless pictures of the three states; the pointer moves to each click as a hand does.
mkdir "$work/headless"
cat >"$work/script.txt" <<STEPS
wait 60
shot dialog
move $swatch
click left $swatch
move $picker
click left $picker
wait 60
shot chooser
move $field
click left $field
wait 60
shot clicked
key escape
key escape
STEPS
ONDAMERE_SETTINGS=$work/headless-settings "$command" edit "${options[@]}" --script "$work/script.txt" \
  --shots "$work/headless" "$sample" "$work/headless-out.png" || [ $? -eq 10 ]

openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break; sleep 0.1; done
ONDAMERE_SETTINGS=$work/settings "$command" edit --scale 1 "${options[@]}" "$sample" "$work/out.png" 2>"$work/stderr.txt" &
edit=$!
pids+=($edit)
title="Veltmoor Plugins : Ondamere"
failures=0
meter=22,524,58,546  # the preview's drawing time, in real milliseconds here and virtual ones there
compare() {  # NAME: grabs the settled window as real-NAME.png and compares it with the headless NAME.png
  if ! "$grabber" "$title" "$work/real-$1.png" "$work/headless/$1.png" --skip "$meter"; then
    echo "the window's $1 is not the headless picture"
    failures=$((failures + 1))
  fi
}
click() {  # X Y in the dialog's client area
  eval "$(xwininfo -id "$(xdotool search --name "$title" | head -1)" | awk '/Absolute upper-left X/ {print "X=" $4} /Absolute upper-left Y/ {print "Y=" $4}')"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
}
compare dialog
click $swatch
click $picker
compare chooser
click $field
compare clicked
# Escape cancels the chooser, then the dialog: nothing written.
xdotool key Escape
sleep 0.3
xdotool key Escape
status=0
wait "$edit" || status=$?
[ $status -eq 10 ] || { echo "edit ended with status $status after Escape: $(cat "$work/stderr.txt")"; failures=$((failures + 1)); }
[ ! -e "$work/out.png" ] || { echo "Cancel wrote the output"; failures=$((failures + 1)); }
[ $failures -eq 0 ] || exit 1
echo "the dialog, the chooser and the chooser after a click show the headless pictures"
