#!/bin/sh
# Runs a test program on a D-Bus session bus of its own, never the user's, with its home and data
# folders in a temporary folder. With QUILLMARK_TEST_KEYRING=1 a Secret Service answers on it
# (gnome-keyring-daemon with a fresh, unlocked keyring); otherwise nothing does, and the bus
# starts no service by itself.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM
mkdir -m 700 "$dir/run" "$dir/home" "$dir/data"
cat > "$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/home"
# The bus below is the program's own: the tests' stand-in of the desktop leaves it in place.
export QUILLMARK_TEST_PRIVATE_BUS=1
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION
dbus-run-session --config-file="$dir/bus.conf" -- sh -c '
  if [ "${QUILLMARK_TEST_KEYRING:-}" = 1 ]; then
    printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    gdbus wait --session --timeout 10 org.freedesktop.secrets
  fi
  exec "$@"' sh "$@" || exit $?
