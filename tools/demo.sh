#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Applies the filter to the bundled sample photograph: tools/demo.sh BUILD_DIR
# Writes resources/samples/dragonfly-ondamere.jpg; the user's settings are left alone.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
command="$1/bin/ondamere"
if [ ! -x "$command" ]; then
  echo "$0: $command is not built; build first, e.g. cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
samples=$(cd "$(dirname "$0")/../resources/samples" && pwd)
before="$samples/dragonfly.jpg"
after="$samples/dragonfly-ondamere.jpg"
preset=Ondamere

# "Last Used" goes to a throw-away settings file, not the user's.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

ONDAMERE_SETTINGS="$settings/settings.bin" "$command" apply --preset "$preset" --timing "$before" "$after"
echo "applied the preset \"$preset\" to $before"
echo "result: $after"
