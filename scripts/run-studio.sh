#!/usr/bin/env bash
# Starts what the build has produced so far.
set -euo pipefail
BUILD_DIR=${1:-build}
BIN="$BUILD_DIR/bin"
if [ -x "$BIN/PraxelStudio" ]; then
  exec "$BIN/PraxelStudio" "${@:2}"
fi
echo "The studio's main window is not built yet; the base library and its tests are."
echo "Run 'make test' to check them."
