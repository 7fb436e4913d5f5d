#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian 13 inside its root (tools/trixie-root.sh): the release build and its tests (the command,
# the module, the GIMP 3 plug-in in GIMP's console and in a real window); then lintian on the
# Debian 13 packages in build/package/trixie/ (packaging/make-packages.sh makes them), and their
# install, run and purge in a fresh copy of the root.
# Usage: tests/trixie/run.sh [build|packages|all]   (JOBS: parallel jobs, default every core)
set -euo pipefail
cd "$(dirname "$0")/../.."
what=${1:-all}
jobs=${JOBS:-$(nproc)}
root=tools/trixie-root.sh

build() {
  $root unpack build/trixie/root
  $root run build/trixie/root sh -c "cd /src && rm -rf build/trixie/release && cmake --preset trixie >/dev/null &&
    cmake --build --preset trixie -j $jobs >build/trixie/build.log 2>&1 || { tail -40 build/trixie/build.log; exit 1; }
    ctest --preset trixie -j $jobs"
}

packages() {
  $root run build/trixie/root sh -c "cd /src/build/trixie/release && ctest -R packages.lintian --output-on-failure"
  $root unpack build/trixie/install-root
  local status=0
  $root run build/trixie/install-root sh -c "cd /src/build/trixie/release && ctest -R packages.install_and_purge --output-on-failure" ||
    status=$?
  $root remove build/trixie/install-root
  return $status
}

case $what in
  build) build ;;
  packages) packages ;;
  all) build; packages ;;
  *) echo "usage: $0 [build|packages|all]" >&2; exit 2 ;;
esac
