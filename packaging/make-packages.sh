#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release's downloads into build/package/: the Debian packages ondamere and
# gimp-plugin-ondamere for this system's release (debhelper, from packaging/debian/, in the build
# tree build/package-tree/RELEASE) into build/package/RELEASE/, the same for Debian 13 in its root
# (tools/trixie-root.sh) into build/package/trixie/, and the Windows downloads, the zip and the
# installer (from the trees of the windows-x86 and windows-x64 presets, brought up to date here; the
# installer holds what the zip holds).
# Usage: packaging/make-packages.sh [deb|trixie|zip|all]   (JOBS: parallel build jobs, default every core)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
source=$PWD
out=$source/build/package
jobs=${JOBS:-$(nproc)}
version=$(sed -n 's/^project(Ondamere VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
date=$(sed -n "s/^## \[$version\] - \([0-9-]*\)$/\1/p" CHANGELOG.md)
[ -n "$version" ] && [ -n "$date" ] || { echo "no version in CMakeLists.txt or no entry for it in CHANGELOG.md" >&2; exit 1; }
mkdir -p "$out"

debs() {
  # debhelper works in a folder of its own holding debian/; the packages land beside it.
  local release
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local work=$out/$release/source
  rm -rf "$work" "$out/$release"/*.deb
  mkdir -p "$work"
  cp -r packaging/debian "$work/debian"
  local maintainer
  maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control)
  cat >"$work/debian/changelog" <<EOF
ondamere ($version) unstable; urgency=medium

  * Release $version; its changes are in /usr/share/doc/ondamere/changelog.gz.

 -- $maintainer  $(date -u -R -d "$date")
EOF
  (cd "$work" &&
    ONDAMERE_SOURCE=$source ONDAMERE_TREE=$source/build/package-tree/$release DEB_BUILD_OPTIONS="parallel=$jobs" \
      dpkg-buildpackage -b -us -uc --no-pre-clean --no-sign >"$out/$release/build.log" 2>&1) ||
    { tail -40 "$out/$release/build.log" >&2; echo "the Debian packages failed to build (build/package/$release/build.log)" >&2; exit 1; }
  rm -rf "$work" "$out/$release"/*.buildinfo "$out/$release"/*.changes
}

# Debian 13's packages, built by this script inside the root.
trixie_debs() {
  tools/trixie-root.sh unpack build/trixie/package-root
  tools/trixie-root.sh run build/trixie/package-root env JOBS="$jobs" /src/packaging/make-packages.sh deb
  tools/trixie-root.sh remove build/trixie/package-root
}

zip_file() {
  local name=ondamere-$version-windows stage=$out/zip
  rm -rf "$stage" "$out/$name.zip"
  mkdir -p "$stage/$name"
  for arch in x86 x64; do
    local tree=build/windows-$arch
    [ -f "$tree/CMakeCache.txt" ] || cmake --preset windows-$arch >"$out/windows-$arch.log"
    cmake --build --preset windows-$arch -j "$jobs" >>"$out/windows-$arch.log" 2>&1 ||
      { tail -20 "$out/windows-$arch.log" >&2; echo "the $arch Windows build failed" >&2; exit 1; }
    local folder=$stage/$name/$([ $arch = x64 ] && echo 64-bit || echo 32-bit)
    mkdir -p "$folder"
    cp "$tree/bin/Ondamere.8bf" "$tree/bin/ondamere.exe" resources/help/* "$folder/"
  done
  sed "s/@VERSION@/$version/g" packaging/windows/README.txt | sed 's/$/\r/' >"$stage/$name/README.txt"
  packaging/windows/licenses.sh | sed 's/$/\r/' >"$stage/$name/LICENSES.txt"
  sed 's/$/\r/' CHANGELOG.md >"$stage/$name/CHANGELOG.txt"
  # The same bytes for the same files: the release's date on every entry, a fixed order.
  find "$stage/$name" -exec touch -d "$date 00:00:00Z" {} +
  (cd "$stage" && find "$name" | LC_ALL=C sort | zip -q -X -D "$out/$name.zip" -@)
  setup_file "$stage/$name"
  rm -rf "$stage" "$out"/windows-*.log
}

# The installer (packaging/windows/installer.nsi, NSIS) of the zip's contents in folder $1; unsigned.
setup_file() {
  local setup=$out/ondamere-$version-windows-setup.exe
  rm -f "$setup"
  makensis -V2 -DVERSION="$version" -DSTAGE="$1" -DOUTFILE="$setup" packaging/windows/installer.nsi \
    >"$out/windows-setup.log" 2>&1 || { tail -20 "$out/windows-setup.log" >&2; echo "the Windows installer failed to build" >&2; exit 1; }
  rm -f "$out/windows-setup.log"
}

case $what in
  deb) debs ;;
  trixie) trixie_debs ;;
  zip) zip_file ;;
  all) debs; trixie_debs; zip_file ;;
  *) echo "usage: $0 [deb|trixie|zip|all]" >&2; exit 2 ;;
esac
find "$out" -maxdepth 2 \( -name '*.deb' -o -name '*.zip' -o -name '*.exe' \) -printf '%s %p\n' | sort -k2
