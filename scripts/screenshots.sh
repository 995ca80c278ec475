#!/usr/bin/env bash
# Makes the README's pictures under a virtual X server: docs/window.png, the window after a
# scan of the demo album, docs/post.png, the "Post" box it opens (then cancelled),
# and docs/report.png, the report that scan wrote, drawn by headless Chromium. Drives the demo as a user would: Start, OK in the sign-in message, and "Authorize"
# in the browser, which sends it back to the program.
#   scripts/screenshots.sh [build folder]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"

if [ "${2:-}" != "--under-x" ]; then
  "$root/scripts/setup.sh" chromium curl
  "$root/scripts/build.sh" --program "$build"
  exec xvfb-run -a -s "-screen 0 1100x800x24 -nolisten tcp" "$0" "$build" --under-x
fi

work="$(mktemp -d)"
demo_script=""
cleanup() {
  if [ -n "$demo_script" ] && kill -0 "$demo_script" 2>/dev/null; then
    kill -- -"$demo_script" 2>/dev/null || true
    wait "$demo_script" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Gives up after $1 seconds.
wait_for() {
  local tenths=$(($1 * 10)); shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "screenshots.sh: gave up waiting for: $*" >&2
  return 1
}

# Stands in for the browser: notes each address and grants the demo's authorize page.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<RECORDER
#!/bin/sh
printf '%s\n' "\$1" >> "$work/opened"
case "\$1" in
  */services/oauth/authorize\?*) curl -s -L -m 10 -o /dev/null "\$1&confirm=1" ;;
esac
RECORDER
chmod +x "$work/bin/xdg-open"

# Its own process group, so that cleanup can end the script, the service and the program together.
set -m
PATH="$work/bin:$PATH" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
  "$root/scripts/run-demo.sh" "$build" "$work/demo" >"$work/terminal" 2>&1 &
demo_script=$!
set +m

main_title='^Quillmark - 1\.4\.6$'
wait_for 30 xdotool search --onlyvisible --name "$main_title"
window="$(xdotool search --onlyvisible --name "$main_title" | head -n 1)"
sleep 2  # the start-up step and the update check

answer_box() {
  wait_for 20 xdotool search --onlyvisible --name '^Quillmark$'
  local box
  box="$(xdotool search --onlyvisible --name '^Quillmark$' | head -n 1)"
  xdotool windowfocus "$box"
  sleep 0.3
  xdotool key Return
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Quillmark\$'"
}

xdotool mousemove --sync $((100 + 225 + 12 + 37)) $((100 + 120 + 16 + 10)) click 1
answer_box
wait_for 120 grep -q '^file:///' "$work/opened"
sleep 1  # the status text "Done" and the counters

mkdir -p "$root/docs"
import -window root -crop 605x227+100+100 +repage -strip "$root/docs/window.png"
# "Post..." in the Info panel.
xdotool mousemove --sync $((100 + 323 + 196 + 40)) $((100 + 120 + 20 + 10)) click 1
post_title='^Post to group pools$'
wait_for 10 xdotool search --onlyvisible --name "$post_title"
post_box="$(xdotool search --onlyvisible --name "$post_title" | head -n 1)"
sleep 0.5
import -window "$post_box" -strip "$root/docs/post.png"
xdotool windowfocus "$post_box"
xdotool key Escape
wait_for 10 sh -c "! xdotool search --onlyvisible --name '$post_title'"
report="$(grep -m 1 '^file:///' "$work/opened")"
# The pictures come from the demo service, which stays up until the window closes.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=920,1600 \
  --user-data-dir="$work/chromium" \
  --screenshot="$root/docs/report.png" "$report" >/dev/null 2>&1
xdotool windowkill "$window"
wait "$demo_script" 2>/dev/null || true
demo_script=""
echo "Written: docs/window.png, docs/post.png, docs/report.png"
