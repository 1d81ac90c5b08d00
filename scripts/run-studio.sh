#!/usr/bin/env bash
# Installs what the build has produced (as an installer would) and starts the studio.
set -euo pipefail
BUILD_DIR=${1:-build}
BIN="$BUILD_DIR/bin"
if [ -x "$BIN/PraxelStudio" ]; then
  bash "$(dirname "$0")/install-studio.sh" "$BUILD_DIR"
  # Without a project of the caller's the studio opens the bundled sample.
  if [ $# -le 1 ] && [ -f "$BUILD_DIR/samples/Invoices/Invoices.zqm" ]; then
    exec "$BIN/PraxelStudio" "$(cd "$BUILD_DIR/samples/Invoices" && pwd)/Invoices.zqm"
  fi
  exec "$BIN/PraxelStudio" "${@:2}"
fi
echo "The studio's main window is not built yet; the base library and its tests are."
echo "Run 'make test' to check them."
