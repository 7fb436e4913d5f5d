#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the Windows zip's LICENSES.txt to standard output: ours (packaging/debian/copyright), then
# each library linked into Ondamere.8bf and ondamere.exe, with the text Debian ships for it.
# packaging/windows/licenses.sh (from the source folder; the Windows toolchain installed)
set -euo pipefail
cd "$(dirname "$0")/../.."

# What is bundled, and the Debian package whose copyright file covers it.
bundled=(
  "gcc-mingw-w64-base|libgcc and libstdc++, the GCC runtime libraries (GPL-3 with the GCC Runtime Library Exception)"
  "mingw-w64-common|the mingw-w64 C runtime and winpthreads"
  "fonts-dejavu-extra|the dialog's glyph image, drawn from the font DejaVu Sans Condensed"
)

cat <<'HEAD'
Copyright and licences
======================

Ondamere is free software under the MIT licence (Expat); its copyright and the licence of the
sample photograph and of the pictures made from it (the help page's picture) follow first, in
Debian's machine-readable form. Ondamere.8bf and ondamere.exe also hold parts of other works,
linked in when they are built; each one's own copyright and licence text follows after it.

HEAD
cat packaging/debian/copyright
for entry in "${bundled[@]}"; do
  package=${entry%%|*} what=${entry#*|}
  file=/usr/share/doc/$package/copyright
  [ -f "$file" ] || { echo "$0: $file missing: install the package $package" >&2; exit 1; }
  printf '\n\n%s\n%s\n\n' "Bundled: $what" "From Debian's package $package:"
  cat "$file"
done
