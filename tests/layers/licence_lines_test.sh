#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of ours names its licence in one of its first three lines (after a shebang,
# a manual page's title or a doctype).
# Usage: licence_lines_test.sh SOURCE_DIR
set -uo pipefail
root=$1
missing=0
while IFS= read -r -d '' file; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT' && continue
  echo "${file#"$root"/} has no SPDX-License-Identifier line"
  missing=$((missing + 1))
done < <(find "$root" \( -path "$root/build" -o -path "$root/.git" -o -name node_modules -o -path "$root/fuzz/corpus" \) -prune -o \
           -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.sh' -o -name '*.mjs' -o -name '*.js' -o -name '*.py' \
                      -o -name '*.cmake' -o -name '*.nsi' -o -name '*.nsh' -o -name '*.scd' -o -name '*.bash' \
                      -o -name '*.css' -o -name '*.html' -o -name '*.scm' -o -name CMakeLists.txt -o -name Makefile \) -print0)
[ $missing -eq 0 ] || { echo "$missing source files without their licence line"; exit 1; }
echo "every source file names its licence"
