#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Asks apt only for what is missing, so a second run does nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev locales
  libglib2.0-dev  # GSettings, read in-process for the desktop's contrast setting
  libfontconfig-dev  # the font configuration, loaded on a thread of its own at start-up
  # run
  fonts-liberation xdg-utils libqt6svg6
  qt6-translations-l10n  # Qt's own dialog and context-menu words in Spanish and Catalan
  # tests: real X window, reference encoder, screenshots
  xvfb xdotool x11-utils libjpeg-turbo-progs imagemagick poppler-utils
  libglib2.0-bin  # glib-compile-schemas: the contrast test's own settings schemas
  # tests: the Debian package (CPack's DEB generator runs file on every binary) and the
  # desktop metadata
  dpkg-dev file appstream desktop-file-utils
  # tests: the package against Debian's rules
  lintian
  # tests: the accessibility bus (a D-Bus session of its own, the at-spi bus and registry, and
  # the at-spi client library for Python)
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  # the browser page (web preset) and its browser test
  emscripten node-acorn chromium
)
# node and npm from Debian unless the machine has them from elsewhere (their packages would
# clash with Debian's).
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

# The browser test's npm packages (puppeteer-core drives Debian's Chromium, axe-core), into
# the project tree as the committed lock file says; no browser is downloaded.
install_page_test_packages() {
  local dir top
  top="$(cd "$(dirname "$0")/.." && pwd)"
  dir="$top/tests/web"
  if [[ -f "$dir/node_modules/.package-lock.json" &&
        ! "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]]; then
    return 0
  fi
  echo "Installing the browser test's npm packages into $dir/node_modules"
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  install_page_test_packages
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_page_test_packages
