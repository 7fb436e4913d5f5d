#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs both Debian packages on this system with apt-get, checks what they installed (the
# command's bytes against the build tree's, the manual page, the completion, the GIMP plug-in
# with no user install, a missing module), then removes and purges them: every file is gone.
# Changes the system: root only, one run at a time, and the packages are always purged at the end.
# Usage: install_test.sh PACKAGE_DIR LINUX_BUILD SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/missing.sh"
packages=$(realpath "$1") build=$(realpath "$2") source=$(realpath "$3")
log() { echo "package test: $*"; }
if [ "$(id -u)" -ne 0 ]; then
  # CI runs as root: not being root there is a failure.
  [ -n "${CI:-}" ] && { log "FAILED: installing packages needs root, and CI is set"; exit 1; }
  log "skipped: installing packages needs root"
  exit 77
fi
exec 9>/tmp/ondamere-package-test.lock
flock 9

command_deb=$(echo "$packages"/ondamere_*_amd64.deb)
gimp_deb=$(echo "$packages"/gimp-plugin-ondamere_*_amd64.deb)
[ -f "$command_deb" ] && [ -f "$gimp_deb" ] || missing "no packages in $packages: run packaging/make-packages.sh"
version=$(dpkg-deb -f "$command_deb" Version)
work=$(mktemp -d)
export DEBIAN_FRONTEND=noninteractive ONDAMERE_SETTINGS=$work/settings.bin
purge() { apt-get purge -y -qq ondamere gimp-plugin-ondamere >/dev/null 2>&1 || true; }
trap 'purge; rm -rf "$work"' EXIT
failed=0
check() {  # DESCRIPTION COMMAND...: runs COMMAND, logs the outcome
  local what=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then
    log "ok: $what"
  else
    log "FAILED: $what"; sed 's/^/    /' "$work/check.log"; failed=1
  fi
}

purge
apt-get install -y -qq "$command_deb" "$gimp_deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; log "apt-get install failed"; exit 1; }
dpkg-query -L ondamere gimp-plugin-ondamere | sort -u >"$work/listed"
while read -r path; do [ -d "$path" ] || echo "$path"; done <"$work/listed" >"$work/files"
log "installed ondamere and gimp-plugin-ondamere $version: $(wc -l <"$work/files") files"

sample=$source/resources/samples/dragonfly.jpg
same_bytes() {
  "$build/bin/ondamere" apply --preset Pond "$sample" "$work/built.png"
  /usr/bin/ondamere apply --preset Pond "$sample" "$work/installed.png"
  cmp "$work/built.png" "$work/installed.png"
}
check "/usr/bin/ondamere --version prints $version" grep -qx "ondamere $version" <(/usr/bin/ondamere --version)
check "/usr/bin/ondamere apply --preset Pond gives the build tree's bytes" same_bytes
# The video module, found in the installation's library folder.
installed_video() {
  /usr/bin/ondamere animate --preset Pond --frames 2 "$sample" "$work/installed.mp4" &&
    [ "$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$work/installed.mp4")" = 2 ]
}
check "/usr/bin/ondamere animate writes an MP4 through the installed video module" installed_video
check "man -w ondamere finds /usr/share/man/man1/ondamere.1.gz" grep -qx /usr/share/man/man1/ondamere.1.gz <(man -w ondamere)

# The completion as bash loads it on demand from its folder, through `complete -p`.
completes() {  # WORDS... EXPECTED: the last word is what completing the words before must give
  local expected=${*: -1}
  local got
  got=$(bash -c 'source /usr/share/bash-completion/bash_completion
    _completion_loader ondamere
    function=$(complete -p ondamere | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    "$function" ondamere "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' completion "${@:1:$#-1}")
  echo "completions: $got"
  [ "$got" = "$expected" ]
}
check "completion: ondamere ap -> apply" completes ondamere ap apply
check "completion: ondamere apply --pre -> --preset" completes ondamere apply --pre --preset
check "completion: ondamere apply --preset Whirl -> Whirlpool" completes ondamere apply --preset Whirl Whirlpool

# GIMP finds the system's plug-in, which finds the package's module; the user's GIMP folder is empty.
# GIMP 3 (Debian 13) or GIMP 2.10 (Debian 12), whichever the package was built for.
gimp_filters() {
  local in=$source/tests/windows/data/photo.png out=$work/gimp.png home=$work/gimp-home
  export GIMP2_DIRECTORY=$home GIMP3_DIRECTORY=$home
  mkdir -p "$home"
  if command -v gimp-console-3.0 >/dev/null; then
    timeout 300 gimp-console-3.0 -i -d -f --batch-interpreter=plug-in-script-fu-eval -b "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$in\")))
        (layer (vector-ref (car (gimp-image-get-selected-layers image)) 0)))
      (plug-in-ondamere #:run-mode RUN-NONINTERACTIVE #:image image #:drawables (vector layer) #:setting \"Pond\" #:changes \"\")
      (file-png-export #:run-mode RUN-NONINTERACTIVE #:image image #:file \"$out\"))" -b '(gimp-quit 0)' </dev/null
  else
    timeout 300 gimp-console-2.10 -i -d -f -b "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$in\" \"$in\")))
        (layer (car (gimp-image-get-active-layer image))))
      (plug-in-ondamere RUN-NONINTERACTIVE image layer \"Pond\" \"\")
      (gimp-file-save RUN-NONINTERACTIVE image layer \"$out\" \"$out\"))" -b '(gimp-quit 0)' </dev/null
  fi
  [ -z "$(ls -A "$home/plug-ins" 2>/dev/null)" ] || { echo "a plug-in was installed for the user"; return 1; }
  /usr/bin/ondamere apply --preset Pond "$in" "$work/command.png"
  "$build/tests/windows/compare_pictures" "$work/command.png" "$out"
}
check "gimp-console -i -b runs plug-in-ondamere (Pond) as the command does" gimp_filters

# A bad install: the module missing from its folder.
module=$(grep '/ondamere\.so$' "$work/files")
missing_module() {
  mv "$module" "$work/module.aside"
  local status=0
  /usr/bin/ondamere apply --preset Pond "$sample" "$work/missing.png" 2>"$work/error" || status=$?
  mv "$work/module.aside" "$module"
  cat "$work/error"
  [ $status -eq 5 ] && grep -qF "$module" "$work/error"
}
check "without $module: status 5, naming it" missing_module

apt-get remove -y -qq ondamere gimp-plugin-ondamere >/dev/null
# What remove leaves of a package (its configuration files), purge takes; with none, dpkg forgets it.
for package in ondamere gimp-plugin-ondamere; do
  state=$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null || echo "not known to dpkg")
  log "removed $package: $state"
  [ "$state" = "not known to dpkg" ] || dpkg --purge "$package" >/dev/null
done
left_behind() {
  local path left=0
  while read -r path; do
    [ -e "$path" ] && { echo "left: $path"; left=1; }
  done < <(cat "$work/files"; grep -E '/(ondamere|ondamere-gimp|gimp-plugin-ondamere)$' "$work/listed")
  ! dpkg-query -W ondamere gimp-plugin-ondamere 2>/dev/null | grep -q . && [ $left = 0 ]
}
check "removed and purged: none of the $(wc -l <"$work/files") files is left" left_behind
exit $failed
