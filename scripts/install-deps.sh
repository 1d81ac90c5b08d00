#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the screenshots need.
# Idempotent: packages already present are skipped; runs apt-get through sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config git
  libwxgtk3.2-dev
  libleptonica-dev libpoppler-cpp-dev libpoppler-private-dev libtiff-dev libpng-dev libtesseract-dev
  tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-fra tesseract-ocr-spa tesseract-ocr-ita tesseract-ocr-rus
  libcairo2-dev libqrencode-dev fonts-liberation2
  libzbar-dev libsqlite3-dev libicu-dev liblinear-dev
  unixodbc-dev libsqliteodbc odbc-postgresql postgresql
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb xauth xdotool qpdf imagemagick fonts-dejavu-core libx11-dev
  # Programs the tests and benchmarks run: pdftoppm (the PDF benchmark's reference); sqlite3,
  # xxd and python3 (the fuzz seed maker); window managers for the start-up tests, and xprop;
  # xfwm4 reads its settings over a session bus of its own (dbus-daemon).
  poppler-utils sqlite3 xxd python3
  openbox fluxbox xfwm4 dbus-daemon x11-utils
  # The user guide is made from the notes at build time and opened in the desktop's browser.
  python3-markdown xdg-utils
  # The fuzz build of docs/fuzzing.md (clang with its sanitizer and fuzzer runtimes); CI checks
  # that it compiles (scripts/check-fuzz-build.sh).
  clang libclang-rt-dev
)

# One query for all packages (one per package took seconds of every build).
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null | awk '/install ok installed$/ { print $1 }' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! grep -qx "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
