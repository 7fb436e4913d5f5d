#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# GIMP with a window manager on a virtual X display, as a person meets the plug-in: the sample is
# opened, Filters > Distorts > Ondamere... is chosen by keyboard (GIMP 2.10: from the image window's
# menu; GIMP 3: through its action search, after its first-start welcome is closed); the dialog must
# be transient for the image window (a dialog window), stay above it after a click on the image
# window, show no blank first frame, and apply with OK. The swatch's Picker opens GIMP's colour
# dialog, transient for the image window too, and the plug-in's popup panel that chose it is not
# left drawn behind it.
# Usage (on a display, with openbox, xdotool and xprop):
#   real_window.sh BUILD_DIR FIRST_FRAME_CHECK SAMPLE SETTLED_GRAB GIMP_MAJOR   (GIMP_MAJOR: 2 or 3)
set -euo pipefail
build=$(realpath "$1") probe=$2 sample=$(realpath "$3") grabber=$(realpath "$4") major=${5:-2}
work=$(mktemp -d)
pids=()
cleanup() {
  for picture in first settled picker; do  # kept in the working folder to look at
    [ -f "$work/$picture.png" ] && cp "$work/$picture.png" "real-window-$picture.png"
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 1
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL $*" >&2
  echo "$*" >real-window-failure.txt
  import -window root "real-window-end.png" 2>/dev/null || true
  [ -f "$work/gimp.log" ] && tail -20 "$work/gimp.log" >&2
  exit 1
}
trap 'fail "the step at line $LINENO failed"' ERR
wait_for() {  # seconds command...: polls every 0.1 s until the command succeeds
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

export GIMP2_DIRECTORY=$work/gimp GIMP3_DIRECTORY=$work/gimp ONDAMERE_SETTINGS=$work/settings
mkdir -p "$work/gimp"
"${CMAKE:-cmake}" --install "$build" --component gimp --prefix "$work/gimp" >/dev/null

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 10 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
gimp-$([ "$major" = 3 ] && echo 3.0 || echo 2.10) --no-splash --no-fonts --new-instance "$sample" >"$work/gimp.log" 2>&1 &
pids+=($!)
titled() {  # the first window whose title matches
  local ids
  ids=$(xdotool search --name "$1" 2>/dev/null) || true
  [ -n "$ids" ] && echo "${ids%%$'\n'*}"
}
wait_for 120 titled '^\[dragonfly\].*GIMP$' || fail "GIMP showed no image window"
image=$(titled '^\[dragonfly\].*GIMP$')
sleep 1  # GIMP finishes setting up its docks
if [ "$major" = 3 ] && wait_for 10 titled '^Welcome to GIMP'; then
  xdotool windowclose "$(titled '^Welcome to GIMP')"
  echo "the first-start welcome closed"
  wait_for 10 sh -c '! xdotool search --name "^Welcome to GIMP"' || fail "the welcome dialog stayed"
fi

"$probe" "Veltmoor Plugins : Ondamere" "$work" 100 >"$work/dialog.id" 2>"$work/probe.log" &
probe_pid=$!
pids+=($probe_pid)
# GIMP 2.10: Filters (Alt+R), Distorts (D), into it, then the second item under O: Polar
# Coordinates, Ondamere. GIMP 3: its action search (/) finds the item by name.
# A busy machine may lose a key to a menu not yet open: then the menus are closed and it is tried again.
for attempt in 1 2 3; do
  xdotool windowactivate --sync "$image" || true  # a busy window manager may not answer in time
  sleep 0.5
  if [ "$major" = 3 ]; then
    xdotool key slash
    sleep 1
    xdotool type --delay 50 "Ondamere"
    sleep 1
    xdotool key Return
  else
    for key in alt+r d Right o o Return; do
      xdotool key "$key"
      sleep 0.5
    done
  fi
  wait_for 20 test -s "$work/dialog.id" && break
  echo "attempt $attempt: no dialog yet" >&2
  xdotool key Escape Escape Escape
done
wait "$probe_pid" || fail "first frame: $(cat "$work/probe.log")"
dialog=$(cat "$work/dialog.id")
echo "dialog window $dialog, image window $image; $(cat "$work/probe.log")"

hex() { printf '0x%x' "$1"; }
xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q "window id # $(hex "$image")\$" ||
  fail "not transient for the image window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_DIALOG" ||
  fail "not a dialog window: $(xprop -id "$dialog" _NET_WM_WINDOW_TYPE)"

# Where a window's client area lies on the screen: X, Y, WIDTH and HEIGHT.
geometry() {
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "X=" $4} /Absolute upper-left Y/ {print "Y=" $4} /Width:/ {print "WIDTH=" $2} /Height:/ {print "HEIGHT=" $2}')"
}
# A click on the image window's title bar raises it; the dialog stays above it.
geometry "$image"
xdotool mousemove $((X + WIDTH - 200)) $((Y - 10)) click 1
sleep 0.5
above() {  # the stacking list runs from the bottom up
  local list
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local seen_image=0
  for w in $list; do
    [ $((w)) -eq "$image" ] && seen_image=1
    [ $((w)) -eq "$dialog" ] && return $((1 - seen_image))
  done
  return 1
}
above || fail "the dialog fell behind the image window: $(xprop -root _NET_CLIENT_LIST_STACKING)"

# The swatch (client (573, 16)), then its panel's Picker row (500, 80): GIMP's colour dialog opens
# over the image window, and where the panel was the dialog shows what it showed before.
geometry "$dialog"
xdotool mousemove $((X + 573)) $((Y + 16)) click 1
sleep 0.5
xdotool mousemove $((X + 500)) $((Y + 80)) click 1
wait_for 20 titled '^Ondamere: Background Color$' || fail "Picker opened no colour dialog"
colours=$(titled '^Ondamere: Background Color$')
xprop -id "$colours" WM_TRANSIENT_FOR | grep -q "window id # $(hex "$image")\$" ||
  fail "the colour dialog is not transient for the image window: $(xprop -id "$colours" WM_TRANSIENT_FOR)"
dialog_x=$X dialog_y=$Y
geometry "$colours"
read -r left right top bottom < <(xprop -id "$colours" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
covered=$((X - left - dialog_x)),$((Y - top - dialog_y)),$((X + WIDTH + right - dialog_x)),$((Y + HEIGHT + bottom - dialog_y))
"$grabber" "Veltmoor Plugins : Ondamere" "$work/picker.png" "$work/settled.png" --only 458,22,568,132 --skip "$covered" ||
  fail "the panel is still drawn behind the colour dialog"
xdotool windowactivate --sync "$colours" 2>/dev/null || true
xdotool key Escape
wait_for 10 bash -c "! xdotool search --name '^Ondamere: Background Color\$'" || fail "Escape did not close the colour dialog"

# OK (the green button at client (626, 518)) applies, clicked while the image window has the focus:
# GIMP marks the image changed and "Last Used" is kept.
geometry "$dialog"
xdotool mousemove $((X + 626)) $((Y + 518)) click 1
wait_for 30 titled '^\*\[dragonfly\].*GIMP$' || fail "OK did not change the image"
[ -s "$ONDAMERE_SETTINGS" ] || fail "OK did not keep \"Last Used\""
echo "transient, above its image window after a click, first frame whole, OK applied"
