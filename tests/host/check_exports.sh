#!/bin/sh
# SPDX-License-Identifier: MIT
# The plug-in module exports ENTRYPOINT and nothing else: every defined dynamic symbol is listed.
# Usage: check_exports.sh NM MODULE
set -eu
nm=$1 module=$2
symbols=$("$nm" -D --defined-only --format=posix "$module" | awk '{print $1}' | sort)
if [ "$symbols" != "ENTRYPOINT" ]; then
  echo "$module exports more than ENTRYPOINT:" >&2
  echo "$symbols" >&2
  exit 1
fi
echo "$module exports ENTRYPOINT only"
