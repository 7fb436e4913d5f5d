#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layers of docs/ARCHITECTURE.md hold: every file of a folder in its table includes, of the
# folders of src/, only its own and those the table's "May include" column names.
# Usage: layers_test.sh SOURCE_DIR
set -uo pipefail
root=$1
layers=" $(cd "$root/src" && ls -d */ | tr -d / | tr '\n' ' ') "
failures=0
rows=$(grep -E '^\| `(src|tools|web)/' "$root/docs/ARCHITECTURE.md")
[ -n "$rows" ] || { echo "no folder rows in docs/ARCHITECTURE.md"; exit 1; }
while IFS='|' read -r _ folders _ allowed _; do
  allowed=" $(grep -o '`[^`]*`' <<<"$allowed" | tr -d '`/' | tr '\n' ' ') "
  for folder in $(grep -o '`[^`]*`' <<<"$folders" | tr -d '`'); do
    [ -d "$root/$folder" ] || { echo "ARCHITECTURE.md names $folder, which does not exist"; failures=$((failures + 1)); continue; }
    own=$(basename "$folder")
    while IFS=: read -r file included; do
      layer=${included#\#include \"}
      layer=${layer%%/*}
      [[ $layers == *" $layer "* ]] || continue
      [ "$layer" = "$own" ] && [[ $folder == src/* ]] && continue
      [[ $allowed == *" $layer "* ]] && continue
      echo "${file#"$root"/} includes $layer/, which ARCHITECTURE.md does not let $folder include"
      failures=$((failures + 1))
    done < <(grep -rHoE '^#include "[a-z_]+/' "$root/$folder" --include='*.h' --include='*.cpp')
  done
done <<<"$rows"
[ $failures -eq 0 ] || { echo "$failures includes against the layers of docs/ARCHITECTURE.md"; exit 1; }
echo "every include keeps to the layers of docs/ARCHITECTURE.md"
