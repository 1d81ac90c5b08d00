#!/usr/bin/env bash
# The installation step on a stand-in build: its module profile is written afresh every time,
# and a profiler that makes none leaves the old profile in place and fails the step.
#   install-test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
SOURCE=$1
BUILD=$2/install-test
rm -rf "$BUILD"
mkdir -p "$BUILD/bin"
: > "$BUILD/CMakeCache.txt"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '#!/bin/sh\nexit 0\n' > "$BUILD/bin/PraxelStudio"
# A profiler that writes a fresh profile naming the program it was given.
cat > "$BUILD/bin/ZorivAvudIzorarez" <<'STUB'
#!/bin/sh
[ "$1" = /NoLogo ] || exit 2
printf 'fresh %s\n' "$3" > "$2"
STUB
chmod +x "$BUILD/bin/PraxelStudio" "$BUILD/bin/ZorivAvudIzorarez"
echo 'stale' > "$BUILD/bin/PraxelStudio.dlp"

bash "$SOURCE/scripts/install-studio.sh" "$BUILD" > /dev/null
grep -q "^fresh /Create:$BUILD/bin/PraxelStudio\$" "$BUILD/bin/PraxelStudio.dlp" ||
  fail "an existing profile was not written afresh: $(cat "$BUILD/bin/PraxelStudio.dlp")"
grep -q '"DateTime"' "$BUILD/bin/machine.settings" || fail "no installation date"
ls "$BUILD/bin" | grep -q '\.new-' && fail "a temporary profile was left behind"

# A profiler that makes nothing: the step fails and the profile it had stays whole.
printf '#!/bin/sh\nexit 1\n' > "$BUILD/bin/ZorivAvudIzorarez"
if bash "$SOURCE/scripts/install-studio.sh" "$BUILD" > /dev/null 2>&1; then fail "a failed profiler run was reported as success"; fi
grep -q '^fresh ' "$BUILD/bin/PraxelStudio.dlp" || fail "the old profile was lost"
ls "$BUILD/bin" | grep -q '\.new-' && fail "a temporary profile was left behind"
echo ok
