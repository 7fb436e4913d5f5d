#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs page_test.mjs: installs the locked npm packages when they are missing or out of date, and
# gives a clear message when the page has not been built.
# Usage: run.sh PAGE_FOLDER ONDAMERE_COMMAND SAMPLE WORK_FOLDER
#        run.sh --identity CHECK_FOLDER NATIVE_CHECK   (math/identity_test.mjs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
install_packages() {
  if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
    (cd "$here" && flock "$here/.npm.lock" npm ci --no-audit --no-fund --loglevel=error)
  fi
}
if [ "${1:-}" = --identity ]; then
  if [ ! -f "$2/math_identity.js" ]; then
    echo "the page's checks are not built in $2: run make playground" >&2
    exit 77
  fi
  install_packages
  exec node "$here/math/identity_test.mjs" "$2" "$3"
fi
page=$1 command=$2 sample=$3 work=$4
if [ ! -f "$page/ondamere-core.js" ] || [ ! -f "$page/ondamere-core-threads.js" ]; then
  echo "the page is not built in $page: run make playground" >&2
  exit 77
fi
install_packages
rm -rf "$work"
mkdir -p "$work"
exec node "$here/page_test.mjs" "$page" "$command" "$sample" "$work"
