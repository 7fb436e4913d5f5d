#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a page test (page_test.mjs, phone_test.mjs) or the batch math's identity check
# (math/identity_test.mjs): installs the locked npm packages when they are missing or out of date,
# and gives a clear message when the page has not been built.
# Usage: run.sh TEST PAGE_FOLDER ONDAMERE_COMMAND SAMPLE WORK_FOLDER
#        run.sh --identity CHECK_FOLDER NATIVE_CHECK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Looked at and installed under one lock: the page tests run side by side, and a second install
# would take the packages away from under the first test.
install_packages() {
  (
    cd "$here"
    flock 9
    if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
      npm ci --no-audit --no-fund --loglevel=error
    fi
  ) 9>"$here/.npm.lock"
}
if [ "$1" = --identity ]; then
  if [ ! -f "$2/math_identity.js" ]; then
    echo "the page's checks are not built in $2: run make playground" >&2
    exit 77
  fi
  install_packages
  exec node "$here/math/identity_test.mjs" "$2" "$3"
fi
test=$1 page=$2 command=$3 sample=$4 work=$5
if [ ! -f "$page/ondamere-core.js" ] || [ ! -f "$page/ondamere-core-threads.js" ]; then
  echo "the page is not built in $page: run make playground" >&2
  exit 77
fi
install_packages
rm -rf "$work"
mkdir -p "$work"
exec node "$here/$test" "$page" "$command" "$sample" "$work"
