#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: check_module_links.sh OBJDUMP MODULE
# The module's export table names it Tessmark.8bf and exports ENTRYPOINT alone; it imports only
# DLLs that every Windows system has (the C and C++ runtimes are linked in), and no script player
# can be switched on in it from the environment.
set -euo pipefail
objdump=$1 module=$2
dump=$("$objdump" -p "$module")
status=0

name=$(sed -n 's/^Name[[:space:]]*[0-9a-f]*[[:space:]]*//p' <<<"$dump")
if [ "$name" != "Tessmark.8bf" ]; then
  echo "export table names the module '$name', not Tessmark.8bf"; status=1
fi

exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
if [ "$exports" != "ENTRYPOINT" ]; then
  echo "exports are [$(tr '\n' ' ' <<<"$exports")], not ENTRYPOINT alone"; status=1
fi

system='^(kernel32|user32|gdi32|advapi32|shell32|comdlg32|comctl32|ole32|oleaut32|shlwapi|version|msvcrt)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
[ -n "$imports" ] || { echo "no import table found"; status=1; }
while read -r dll; do
  [ -z "$dll" ] && continue
  if ! tr 'A-Z' 'a-z' <<<"$dll" | grep -Eq "$system"; then
    echo "imports $dll, which is not a system DLL"; status=1
  fi
done <<<"$imports"

# The script player is our command's: nothing in the environment makes the module play or take pictures.
if grep -aqE 'ONDAMERE_(SCRIPT|SHOT_DIR|TRANSCRIPT)' "$module"; then
  echo "the module reads a script from the environment"; status=1
fi

[ $status -eq 0 ] && echo "$module: Tessmark.8bf, exports ENTRYPOINT, imports $(tr '\n' ' ' <<<"$imports")"
exit $status
