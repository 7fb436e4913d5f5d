#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` into a throw-away prefix: the installed command finds its module and gives the
# build tree's bytes; its --help names the module it loads; with the module gone it fails with
# status 5 and names the path it looked at.
# Usage: installed_tree.sh BUILD_DIR SAMPLE_PICTURE
set -euo pipefail
build=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ONDAMERE_SETTINGS=$work/settings.bin
cmake --install "$build" --prefix "$work/prefix" >/dev/null
module=$(find "$work/prefix" -name ondamere.so)
[ -n "$module" ] || { echo "the installation holds no ondamere.so"; exit 1; }
"$build/bin/ondamere" apply --preset Pond "$sample" "$work/built.png"
"$work/prefix/bin/ondamere" apply --preset Pond "$sample" "$work/installed.png"
cmp "$work/built.png" "$work/installed.png"
# The help's default for --plugin names that module, from the command's folder.
named=$("$work/prefix/bin/ondamere" apply --help | tr -s ' \n' ' ' | grep -o 'the installed one, [^ ]*' | cut -d' ' -f4)
[ "$(realpath -m "$work/prefix/bin/$named")" = "$(realpath "$module")" ] ||
  { echo "apply --help names $named, not the installed $module"; exit 1; }
rm "$module"
set +e
"$work/prefix/bin/ondamere" apply --preset Pond "$sample" "$work/missing.png" 2>"$work/error"
status=$?
set -e
echo "without its module: status $status: $(cat "$work/error")"
[ $status -eq 5 ] || { echo "expected status 5"; exit 1; }
grep -qF "$module" "$work/error" || { echo "the message does not name $module"; exit 1; }
[ ! -e "$work/missing.png" ] || { echo "an output was written"; exit 1; }
