# SPDX-License-Identifier: MIT
# Sourced by the package tests: an artefact that a plain build does not make skips the test
# (status 77), unless the packages test preset, run after make-packages.sh, requires it.
missing() {
  if [ -n "${ONDAMERE_PACKAGES_REQUIRED:-}" ]; then
    echo "FAILED: $*"
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}
