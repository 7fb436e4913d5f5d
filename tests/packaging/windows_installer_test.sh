#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, silent, as an administrator runs it from a command prompt: in
# a prefix with a 64-bit editor (its key in the 64-bit registry view) and a 32-bit one (the 32-bit
# view), each with its plug-ins folder, and the user's settings in HKCU\Software\Veltmoor\Ondamere.
# Per machine and per user, each install copies the module of each editor's word size into its
# folder and into the folder named on the command line, byte for byte the build's, and registers
# its uninstaller; the silent uninstall leaves none of the copied files nor the entry, and keeps the
# settings, the editors' folders and a file of the user's there.
# Usage: windows_installer_test.sh PACKAGE_DIR SOURCE_DIR
set -euo pipefail
packages=$(realpath -m "$1") source=$(realpath "$2")
. "$(dirname "$0")/missing.sh"
setup=$(echo "$packages"/ondamere-*-windows-setup.exe)
[ -f "$setup" ] || missing "no Windows installer in $packages: run packaging/make-packages.sh"
version=$(basename "$setup" | sed 's/^ondamere-\(.*\)-windows-setup\.exe$/\1/')
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
unset DISPLAY  # silent: no window is needed
wineboot --init >/dev/null 2>&1
wineserver -w
c=$WINEPREFIX/drive_c
settings='HKCU\Software\Veltmoor\Ondamere'
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Ondamere'

# The fake editors, as their installers leave them; the user's settings and a plug-in of their own.
wine reg add 'HKLM\SOFTWARE\Adobe\Photoshop\130.0' /v ApplicationPath /d 'C:\Editors\Photo 64\' /reg:64 /f >/dev/null
wine reg add 'HKLM\SOFTWARE\Adobe\Photoshop\60.0' /v ApplicationPath /d 'C:\Editors\Photo 32' /reg:32 /f >/dev/null
mkdir -p "$c/Editors/Photo 64/Plug-ins" "$c/Editors/Photo 32/Plug-ins"
echo "someone else's filter" >"$c/Editors/Photo 64/Plug-ins/Other.8bf"
wine reg add "$settings" /v 'Last Used' /t REG_BINARY /d 03aa5825 /f >/dev/null

module() { echo "$source/build/windows-$([ "$1" = 64 ] && echo x64 || echo x86)/bin/Ondamere.8bf"; }
failed=0
fail() { echo "$case: $*"; failed=1; }

# Runs a command line through cmd, as typed at its prompt (quotes and all), and waits for every
# process it starts (the uninstaller runs from a copy of itself).
run() {
  printf '@%s\r\n' "$1" >"$c/run.bat"
  wine cmd /c 'C:\run.bat' >/dev/null 2>&1 || true
  wineserver -w
}

# case | install options | install folder (Windows, Unix under drive_c) | registry root of the
# entry | folder named, its word size (under drive_c)
cases=(
  'machine|/ALLUSERS "/PLUGINS=C:\Named 64\Filters"|C:\Program Files\Veltmoor\Ondamere|Program Files/Veltmoor/Ondamere|HKLM|Named 64/Filters|64'
  'user|/CURRENTUSER /PLUGINS32="C:\Named 32" /D=C:\Ondamere for me|C:\Ondamere for me|Ondamere for me|HKCU|Named 32|32'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r case options windir unixdir root named bits <<<"$entry"
  run "\"$(winepath -w "$setup")\" /S $options"
  # Where each module must be, byte for byte the build's, with the help page beside it.
  copies=("Editors/Photo 64/Plug-ins|64" "Editors/Photo 32/Plug-ins|32" "$named|$bits")
  for copy in "${copies[@]}"; do
    folder=$c/${copy%|*}
    if ! cmp -s "$folder/Ondamere.8bf" "$(module "${copy#*|}")"; then
      fail "$folder/Ondamere.8bf is not the ${copy#*|}-bit build's"
    fi
    [ -f "$folder/om.htm" ] || fail "no help page beside $folder/Ondamere.8bf"
  done
  for size in 64 32; do
    cmp -s "$c/$unixdir/$size-bit/Ondamere.8bf" "$(module $size)" || fail "the install folder has no $size-bit module"
  done
  [ -f "$c/$unixdir/LICENSES.txt" ] || fail "no LICENSES.txt in the install folder"
  listing=$(wine reg query "$root\\$uninstall_key" /reg:64 2>/dev/null | tr -d '\r') || true
  for value in "DisplayVersion *REG_SZ *$version\$" "Publisher *REG_SZ *Veltmoor Plugins\$" \
      "EstimatedSize *REG_DWORD *0x[0-9a-f]*[1-9a-f]" "UninstallString *REG_SZ *\"$(sed 's/\\/\\\\/g' <<<"$windir")\\\\uninstall.exe\"\$"; do
    grep -Eq "^ *$value" <<<"$listing" || fail "the uninstall entry in $root has no value like '$value': $listing"
  done

  run "\"$windir\\uninstall.exe\" /S"
  for copy in "${copies[@]}"; do
    folder=$c/${copy%|*}
    for file in Ondamere.8bf om.htm om-dialog.png; do
      [ ! -e "$folder/$file" ] || fail "the uninstaller left $folder/$file"
    done
  done
  [ ! -e "$c/$unixdir" ] || fail "the uninstaller left $c/$unixdir: $(find "$c/$unixdir")"
  [ ! -e "$c/${named%%/*}" ] || fail "the uninstaller left the folder it made, $c/${named%%/*}"
  [ -d "$c/Editors/Photo 32/Plug-ins" ] || fail "the uninstaller removed the 32-bit editor's folder"
  [ -f "$c/Editors/Photo 64/Plug-ins/Other.8bf" ] || fail "the uninstaller removed a plug-in it did not copy"
  if wine reg query "$root\\$uninstall_key" /reg:64 >/dev/null 2>&1; then fail "the uninstall entry is still in $root"; fi
  wine reg query "$settings" /v 'Last Used' 2>/dev/null | grep -q 03AA5825 || fail "the uninstaller removed the settings in $settings"
  [ $failed -eq 0 ] && echo "$case: installed into both editors' folders and $named, uninstalled, settings kept"
done
exit $failed
