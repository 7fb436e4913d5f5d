#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ondamere on the desktop: the "Open with" entry and the software centres' description validate,
# the committed icon is what its program draws, and `edit` opened without a terminal (as a file
# manager opens it) shows why it cannot open a picture in a message box, with the status kept.
# Usage: desktop_entry.sh ONDAMERE_COMMAND ICON_PROGRAM BUILD_DIR SOURCE_DIR [SCREENSHOT.png]
set -euo pipefail
command=$(realpath "$1") icon_program=$(realpath "$2") build=$(realpath "$3") source=$(realpath "$4")
shot=${5:+$(realpath "$5")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$source/resources/desktop/ondamere.desktop"
appstreamcli validate --no-net --explain "$build/desktop/org.veltmoor.ondamere.metainfo.xml"
grep -qx 'Exec=ondamere edit %f' "$source/resources/desktop/ondamere.desktop"

"$icon_program" "$work"
for file in ondamere.svg $(cd "$work" && find icons -name '*.png' | sort); do
  cmp "$work/$file" "$source/resources/desktop/$file" || { echo "$file is not what the icon program draws"; exit 1; }
done

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$command" "$work" "$shot" <<'SCRIPT'
set -uo pipefail
command=$1 work=$2 shot=$3
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break; sleep 0.1; done
printf 'not a picture' >"$work/broken.jpg"
ONDAMERE_SETTINGS=$work/settings "$command" edit "$work/broken.jpg" 2>"$work/stderr.txt" >/dev/null </dev/null &
edit=$!
id=""
for _ in $(seq 1800); do
  id=$(xwininfo -root -tree | awk '/"Ondamere": / {print $1; exit}')
  [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable' && break
  id=""
  sleep 0.1
done
status=0
if [ -z "$id" ]; then
  echo "no message box; the windows:"
  xwininfo -root -tree | grep -v 'has no name' | head -20
  for pid in "$edit" $(pgrep -P "$edit"); do
    echo "process $pid: $(tr '\0' ' ' </proc/$pid/cmdline 2>/dev/null) state $(awk '{print $3}' /proc/$pid/stat 2>/dev/null) waiting in $(cat /proc/$pid/wchan 2>/dev/null)"
  done
  status=1
else
  sleep 0.5
  [ -n "$shot" ] && import -window root "$shot"
  # OK, the box's one button, at the middle of its foot; again while the box is still there (a
  # busy window manager may place it after the first look).
  for _ in $(seq 20); do
    x="" y="" w="" h=""
    read -r x y w h < <(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                                /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    [ -n "$h" ] && xdotool mousemove $((x + w / 2)) $((y + h - 40)) click 1
    for _ in $(seq 10); do kill -0 "$edit" 2>/dev/null || break 2; sleep 0.1; done
  done
fi
for _ in $(seq 50); do kill -0 "$edit" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$edit" 2>/dev/null
wait "$edit"
code=$?
echo "edit ended with status $code: $(cat "$work/stderr.txt")"
[ $code -eq 3 ] || { echo "expected status 3"; status=1; }
[ ! -e "$work/broken-ondamere.jpg" ] || { echo "an output was written"; status=1; }
kill "$wm" 2>/dev/null
exit $status
SCRIPT
