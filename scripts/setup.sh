#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when missing.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config gettext clang-format
  qt6-base-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev zlib1g-dev
  libsqlite3-dev  # the local store
  libgtest-dev
  imagemagick xvfb xauth xdotool x11-utils python3
  dbus libglib2.0-bin at-spi2-core
  dbus-daemon  # a session bus of their own for the notification tests
  xdg-utils  # xdg-open: the program opens the report and the sign-in page through it
  desktop-file-utils  # desktop-file-validate: the install test checks the desktop entry
  fonts-liberation2
  qtkeychain-qt6-dev  # the key in the desktop's keyring (Secret Service)
  gnome-keyring  # a Secret Service in a private D-Bus session for the keyring tests
  dpkg-dev help2man lintian  # the package target: shlibdeps, the man page, its check
)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
