#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the GIMP plug-in in GIMP without a display (gimp-console -i -b) over the cases of
# cases.scm and checks every result against `ondamere apply` on the same pixels, mask and colours.
# Usage: run_cases.sh BUILD_DIR CHECK_FILTERED SAMPLE FAKE_PLUGIN GIMP_MAJOR
#   BUILD_DIR       a build tree with the `ondamere` command and the GIMP plug-in
#   CHECK_FILTERED  the checking program built beside this script
#   FAKE_PLUGIN     the stand-in module of tests/tools, which here fails its pass with -108
#   GIMP_MAJOR      2 (GIMP 2.10) or 3: the GIMP the plug-in is built for
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1") check=$2 sample=$(realpath "$3") fake=$(realpath "$4") major=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A GIMP folder of its own, into which the plug-in is installed as a user installs it.
gimp_dir=$work/gimp
export GIMP2_DIRECTORY=$gimp_dir GIMP3_DIRECTORY=$gimp_dir
mkdir -p "$gimp_dir/gradients" "$work/out"
: >"$work/out/dialog.script"
"${CMAKE:-cmake}" --install "$build" --component gimp --prefix "$gimp_dir" >/dev/null
# GIMP 3 runs a batch only through the interpreter it is named.
case $major in
  2) console=(gimp-console-2.10) ;;
  3) console=(gimp-console-3.0 --batch-interpreter=plug-in-script-fu-eval) ;;
  *) echo "GIMP_MAJOR is 2 or 3, not '$major'" >&2; exit 2 ;;
esac
bin=$build/bin

foreground=C81E3C background=146EF0
rgb() { echo "($((16#${1:0:2})) $((16#${1:2:2})) $((16#${1:4:2})))"; }

# name|prepare|setting|changes: filtered non-interactively, then compared.
filtered=(
  "rgb|as-is|Pond|refraction=30"
  "rgba|with-alpha|Whirlpool|backgroundColor=Transparent,000000,showEdges=1,transparencyMask=1"
  "rectangle|rectangle|Side View|backgroundColor=Background,000000,showEdges=1,refraction=50"
  "feathered|feathered|Alighting|backgroundColor=Foreground,000000,showEdges=1"
  "sixteen|sixteen-bit|My Home|"
)
# name|prepare|setting|changes|what the message says|module: refused, the layer unchanged. The
# module is as built, or made for the case "failing" (one whose pass fails), "broken" (a file
# that is no module) or "missing".
refused=(
  "grey|grey|Pond||RGB layers only|"
  "group|in-group|Pond||a layer group cannot be filtered|"
  "unknown-preset|as-is|No Such Preset||no preset is named 'No Such Preset'|"
  "bad-change|as-is|Pond|refraction=nine|refraction|"
  "failing-module|as-is|Pond||ran out of memory (result -108)|failing"
  "broken-module|as-is|Pond||is not a plug-in module|broken"
  "missing-module|as-is|Pond||cannot find the plug-in module|missing"
)
module=$gimp_dir/plug-ins/ondamere-gimp/ondamere.so

# GIMP reads the batch as it comes, so the module can be changed between two cases.
until_gimp_reaches() {  # marker
  echo "(write-text \"$1\" \"\")"
  for _ in $(seq 600); do
    [ -f "$work/out/$1" ] && return
    sleep 0.2
  done
}
batch() {
  echo "(define out \"$work/out/\")"
  echo "(define sample \"$sample\")"
  echo "(define foreground '$(rgb $foreground))"
  echo "(define background '$(rgb $background))"
  cat "$here/interface-$major.scm" "$here/cases.scm"
  for entry in "${filtered[@]}"; do
    IFS='|' read -r name prepare setting changes <<<"$entry"
    echo "(filtered-case \"$name\" $prepare RUN-NONINTERACTIVE \"$setting\" \"$changes\")"
  done
  # The repeated filter runs with "Last Used": the last case that succeeded.
  echo "(filtered-case \"repeat\" as-is RUN-WITH-LAST-VALS \"Pond\" \"refraction=-49\")"
  for entry in "${refused[@]}"; do
    IFS='|' read -r name prepare setting changes _ fault <<<"$entry"
    if [ -n "$fault" ]; then
      until_gimp_reaches "$name-ready"
      rm -f "$module"
      [ "$fault" = failing ] && cp "$fake" "$module"
      [ "$fault" = broken ] && echo "not a module" >"$module"
    fi
    echo "(refused-case \"$name\" $prepare \"$setting\" \"$changes\")"
  done
  until_gimp_reaches "dialog-ready"
  cp "$build/bin/ondamere.so" "$module"
  # From the menu the dialog opens with "Last Used", still the repeated case's setting after the
  # refusals; OK applies it, Escape cancels.
  echo "(dialog-case \"dialog-ok\" feathered \"shot dialog\\nkey enter\")"
  echo "(dialog-case \"dialog-cancel\" as-is \"key escape\")"
  echo "(gimp-quit 0)"
}
batch | FAKE_PLUGIN=fail:-108 ONDAMERE_SETTINGS=$work/gimp-settings ONDAMERE_SCRIPT=$work/out/dialog.script \
  ONDAMERE_SHOT_DIR=$work/out "${console[@]}" -i -d -f -b - >"$work/gimp.log" 2>&1 ||
  { cat "$work/gimp.log"; echo "gimp-console failed" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}
compare() {  # name setting changes
  local name=$1 out=$work/out/$1 options=(--preset "$2" --foreground $foreground --background $background)
  [ -n "$3" ] && options+=(--set "$3")
  [ -f "$out-mask.png" ] && options+=(--mask "$out-mask.png")
  if [ ! -f "$out-after.png" ]; then
    fail "$name: GIMP wrote no result"
    return
  fi
  ONDAMERE_SETTINGS=$work/command-settings "$bin/ondamere" apply "${options[@]}" "$out-area.png" "$out-filtered.png"
  # shellcheck disable=SC2046
  "$check" "$out-before.png" "$out-after.png" "$out-filtered.png" $(cat "$out-corner.txt") || fail "$name: not as ondamere apply"
}
for entry in "${filtered[@]}"; do
  IFS='|' read -r name _ setting changes <<<"$entry"
  compare "$name" "$setting" "$changes"
done
IFS='|' read -r _ _ setting changes <<<"${filtered[-1]}"
compare repeat "$setting" "$changes"
compare dialog-ok "$setting" "$changes"
[ "$(cat "$work/out/dialog-ok-message.txt")" = none ] || fail "dialog-ok: $(cat "$work/out/dialog-ok-message.txt")"
[ -f "$work/out/dialog.png" ] || fail "dialog-ok: the dialog did not open"
[ -f "$gimp_dir/plug-ins/ondamere-gimp/om.htm" ] || fail "the help page is not installed beside the module"
"$check" "$work/out/dialog-cancel-before.png" "$work/out/dialog-cancel-after.png" || fail "dialog-cancel: the layer changed"
# A person sees why in the error console (the script's call does not fail: GIMP takes a cancel so).
grep -q "Ondamere: cancelled; the image is unchanged" "$work/gimp.log" || fail "dialog-cancel: no word of the cancel"

for entry in "${refused[@]}"; do
  IFS="|" read -r name _ _ _ says _ <<<"$entry"
  out=$work/out/$name
  "$check" "$out-before.png" "$out-after.png" || fail "$name: the layer changed"
  message=$(cat "$out-message.txt" 2>/dev/null || true)
  echo "$name: $message"
  [[ $message == *"$says"* && $message == *"the image is unchanged"* ]] || fail "$name: the message does not say '$says'"
done

if [ $failures -ne 0 ]; then
  cat "$work/gimp.log"
  exit 1
fi
echo "all GIMP cases as ondamere apply"
