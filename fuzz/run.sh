#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target for a bounded time: fuzz/run.sh BUILD_DIR [SECONDS]
# New inputs go to BUILD_DIR/fuzz/corpus-<target>; a crash leaves its input in BUILD_DIR/fuzz/.
set -euo pipefail
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
# What the codecs' own libraries keep (tests/leaks.supp) is not ours to report.
export LSAN_OPTIONS="suppressions=$here/../tests/leaks.supp:intercept_tls_get_addr=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
targets=$(cat "$build/fuzz/targets.txt")  # written by fuzz/CMakeLists.txt
[ -n "$targets" ] || { echo "no fuzz targets listed in $build/fuzz/targets.txt" >&2; exit 1; }
for target in $targets; do
  work="$build/fuzz/corpus-$target"
  mkdir -p "$work"
  echo "fuzzing $target for ${seconds}s" >&2
  "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/fuzz/$target-" \
    "$work" "$here/corpus/$target" || status=1
done
exit $status
