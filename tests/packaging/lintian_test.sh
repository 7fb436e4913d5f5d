#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lintian on both Debian packages: no error and no warning (the overrides in packaging/debian/
# say why each is there). Prints everything lintian says, information and overrides included.
# Usage: lintian_test.sh PACKAGE_DIR
set -euo pipefail
. "$(dirname "$0")/missing.sh"
debs=("$1"/ondamere_*_amd64.deb "$1"/gimp-plugin-ondamere_*_amd64.deb)
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || missing "no $deb: run packaging/make-packages.sh"
done
lintian --fail-on error,warning --display-info --pedantic --display-experimental --show-overrides "${debs[@]}" 2>&1 |
  grep -v '^running with root privileges' || true
# lintian's status, not grep's
lintian --fail-on error,warning "${debs[@]}" >/dev/null 2>&1 && echo "lintian: no errors, no warnings"
