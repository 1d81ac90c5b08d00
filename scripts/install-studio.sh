#!/usr/bin/env bash
# The installation step of `make run`: writes beside the built program what an installer would
# leave on a machine (the installation's date and version, the samples folder and the interface
# language chosen at installation) and makes sure the engine's module profile exists.
#   install-studio.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=${1:-build}
BIN="$(cd "$BUILD_DIR/bin" && pwd)"
PROGRAM="$BIN/PraxelStudio"
[ -x "$PROGRAM" ] || { echo "install-studio: $PROGRAM is not built" >&2; exit 1; }

# The installation's date is the program's build time: a rebuilt program counts as a new
# installation (the studio then offers the samples again), a second start of the same one does not.
DATE_TIME=$(date -u -r "$PROGRAM" '+%Y-%m-%d %H:%M:%S')
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
VERSION=${VERSION:-10.0.0}
SAMPLES="$(cd "$BUILD_DIR" && pwd)/samples"

# Values of the settings files are quoted; a backslash and a quote are escaped.
quote() { local v=${1//\\/\\\\}; v=${v//\"/\\\"}; printf '"%s"' "$v"; }

write_hive() { # FILE CONTENT: replaced atomically, as the studio writes its own hives
  local tmp="$1.tmp-$$"
  printf '%s\n' "$2" > "$tmp"
  mv -f "$tmp" "$1"
}

write_hive "$BIN/machine.settings" "# Praxel Studio settings: the machine hive, written by the installation step.

[SOFTWARE\\Orvane\\Kestrum\\10.0\\InstallationInfo]
\"DateTime\" = $(quote "$DATE_TIME")
\"ProductVersion\" = $(quote "$VERSION")"

write_hive "$BIN/installation.settings" "# Praxel Studio settings: the installation hive, written by the installation step.

[Software\\Orvane\\PraxelStudio\\10.0\\Shell]
\"DemoSamplesPath\" = $(quote "$SAMPLES")

[Software\\Orvane\\PraxelStudio\\10.0\\Teppa Objects]
\"InterfaceLanguage\" = \"0\""

# The module profile: the studio cannot reach its engine without it. It is written afresh on
# every installation, so that a profile left by an earlier build never names modules that are
# gone or misses new ones; the old one is replaced only once the new one is made.
PROFILE="$BIN/PraxelStudio.dlp"
PROFILER="$BIN/ZorivAvudIzorarez"
NEW_PROFILE="$PROFILE.new-$$"
rm -f "$NEW_PROFILE"
if [ -x "$PROFILER" ]; then
  "$PROFILER" /NoLogo "$NEW_PROFILE" "/Create:$PROGRAM" /IfRoot || true
fi
if [ ! -s "$NEW_PROFILE" ]; then
  rm -f "$NEW_PROFILE"
  echo "install-studio: the module profile $PROFILE could not be made (is $PROFILER built?)" >&2
  exit 1
fi
mv -f "$NEW_PROFILE" "$PROFILE"
echo "install-studio: installed in $BIN"
