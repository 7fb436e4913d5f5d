#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Debian 13 root for building and testing the release there, made with mmdebstrap from the
# mirrors of this machine's own apt sources and kept as a tarball keyed by the versions of the
# packages in it (a cache outside the clone, so reruns reuse it).
# Usage:
#   tools/trixie-root.sh tarball          makes the tarball when missing; prints its path
#   tools/trixie-root.sh unpack DIR       a fresh copy of the root in DIR (removed first)
#   tools/trixie-root.sh run [--writable] DIR CMD...
#                                         CMD inside the root in DIR, as root, with /proc mounted and
#                                         this source tree at /src, read-only but for its build/
#                                         (all unmounted after); --writable: the whole tree writable
#                                         (to update pictures the tests compare with)
#   tools/trixie-root.sh remove DIR       DIR gone, after any mount left in it is undone
# ONDAMERE_ROOT_CACHE: the cache folder (default /var/cache/ondamere-trixie as root, else
# $XDG_CACHE_HOME/ondamere-trixie). Runs as root.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie
# What tools/install-deps.sh installs here to build and package, in Debian 13's names (GIMP 3's
# libgimp for GIMP 2.10's; the fuzzing compiler stays out: the fuzz targets run on this machine).
mapfile -t packages < <("$source/tools/install-deps.sh" list build package |
  sed -e 's/^libgimp2\.0-dev$/libgimp-3.0-dev/' -e '/^clang$/d' -e '/^libclang-rt-/d')
# Debian 13's libheif has its HEIC and AVIF encoders in plugins it only recommends.
packages+=(ca-certificates libheif-plugin-x265 libheif-plugin-aomenc)
if [ "$(id -u)" -eq 0 ]; then cache=${ONDAMERE_ROOT_CACHE:-/var/cache/ondamere-$suite}
else cache=${ONDAMERE_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ondamere-$suite}; fi

die() { echo "trixie-root: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || die "runs as root (mmdebstrap, chroot and mount)"

# The Debian mirrors this machine's apt already uses: the archive and the security archive.
mirrors() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u |
    awk '$2 !~ /-/ {print "deb", $1, suite, "main"; print "deb", $1, suite "-updates", "main"}
         $2 ~ /-security$/ {print "deb", $1, suite "-security", "main"}' suite=$suite | sort -u
}

# The versions apt would install into a new root today, from Debian 13's indices alone (a private
# apt state in the cache; the host's apt is left as it is).
planned_versions() {
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/archives/partial"
  mirrors | sed 's|^deb |deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] |' >"$apt/sources.list"
  : >"$apt/status"
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::State::status=$apt/status" -o "Dir::Cache=$apt"
                 -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null
                 -o APT::Install-Recommends=false -o Debug::NoLocking=true)
  apt-get "${options[@]}" -qq update >&2 || die "apt could not read Debian 13's indices"
  apt-get "${options[@]}" -s install '?essential' apt "${packages[@]}" 2>/dev/null |
    sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*/\1 \2/p' | sort
}

tarball() {
  mkdir -p "$cache"
  exec 8>"$cache/lock"  # one maker at a time; the others then find its tarball
  flock 8
  local key
  key=$( { planned_versions; printf '%s\n' "${packages[@]}"; } | sha256sum | cut -c1-16)
  local file=$cache/$suite-$key.tar.zst
  if [ ! -f "$file" ]; then
    echo "trixie-root: making $file" >&2
    local partial=$file.partial.tar.zst
    rm -f "$partial"
    local args=()
    while read -r line; do args+=("$line"); done < <(mirrors | sed 's/^deb //')
    mmdebstrap --variant=apt --mode=root --include="$(IFS=,; echo "${packages[*]}")" \
      --dpkgopt='path-exclude=/usr/share/locale/*' --dpkgopt='path-include=/usr/share/locale/locale.alias' \
      --aptopt='APT::Install-Recommends "false"' --skip=cleanup/apt/lists \
      $suite "$partial" "${args[@]}" >"$cache/mmdebstrap.log" 2>&1 ||
      { tail -30 "$cache/mmdebstrap.log" >&2; rm -f "$partial"; die "mmdebstrap failed ($cache/mmdebstrap.log)"; }
    mv "$partial" "$file"
    # Older roots go: one tarball is kept.
    find "$cache" -maxdepth 1 -name "$suite-*.tar.zst" ! -name "$(basename "$file")" -delete
  fi
  echo "$file"
}

unmount_all() {  # dir: every mount under it, deepest first
  local dir
  dir=$(realpath "$1")
  { findmnt -rn -o TARGET | grep -E "^$dir(/|$)" || true; } | sort -r | while read -r target; do umount -l "$target"; done
  ! findmnt -rn -o TARGET | grep -qE "^$dir(/|$)" || die "something is still mounted under $dir"
}

case ${1:-} in
  tarball) tarball ;;
  unpack)
    [ $# -eq 2 ] || die "usage: $0 unpack DIR"
    file=$(tarball)
    [ -d "$2" ] && unmount_all "$2"
    rm -rf --one-file-system "$2"
    mkdir -p "$2"
    tar --zstd -xpf "$file" -C "$2"
    ;;
  run)
    shift
    writable=no
    [ "${1:-}" = --writable ] && { writable=yes; shift; }
    [ $# -ge 2 ] || die "usage: $0 run [--writable] DIR CMD..."
    root=$(realpath "$1")
    shift
    [ -x "$root/bin/sh" ] || die "no root in $root: unpack one first"
    mkdir -p "$root/src" "$root/dev/shm"
    trap 'unmount_all "$root"' EXIT
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/dev/shm"
    # A mount left behind by a killed run must not let a removal of build/ reach the sources.
    mount --bind "$source" "$root/src"
    if [ $writable = no ]; then
      mount -o remount,bind,ro "$root/src"
      mkdir -p "$source/build"
      mount --bind "$source/build" "$root/src/build"
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    # A clean environment; CI's flag passes, as the tests take it (a missing download fails there).
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 \
      TERM=dumb ${CI:+CI=$CI} "$@"
    ;;
  remove)
    [ $# -eq 2 ] || die "usage: $0 remove DIR"
    [ -d "$2" ] || exit 0
    unmount_all "$2"
    rm -rf --one-file-system "$2"
    ;;
  *) die "usage: $0 tarball | unpack DIR | run [--writable] DIR CMD... | remove DIR" ;;
esac
