#!/usr/bin/env bash
# Starts Quillmark against the bundled local demo service, for trying it without a Flickr key.
# The demo keeps its own data folder, build/demo/, so its token and report never mix with the
# files of a real user in build/bin/. The service stops when the program exits.
#   scripts/run-demo.sh [build folder [demo data folder]]   (defaults: build/ and build/demo/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
demo="${2:-$build/demo}"

# Credentials of the local demo service only; the real service knows nothing of them.
export QUILLMARK_API_KEY=de305eedde305eedde305eedde305eed
export QUILLMARK_SHARED_SECRET=de305eedde305eed
demo_user="53719264@N07"

echo "QUILLMARK_API_KEY is not set: Quillmark runs against the bundled local demo service (data folder ${demo#"$root"/})."

for program in "$build/bin/Quillmark" "$build/bin/quillmark-standin"; do
  if [ ! -x "$program" ]; then
    echo "The demo cannot start: $program is missing; build first (./run does)." >&2
    exit 1
  fi
done

# The program finds its files beside itself, so the demo folder gets its own copy of it.
mkdir -p "$demo/html" "$demo/locale"
cp -f "$build/bin/Quillmark" "$demo/Quillmark"
cp -R "$build/bin/html/." "$demo/html/"
[ ! -d "$build/bin/locale" ] || cp -R "$build/bin/locale/." "$demo/locale/"
# The demo album's comments are written for the sample groups; edits made here are kept.
[ -f "$demo/GroupInfo.txt" ] || cp "$build/bin/GroupInfo.txt" "$demo/GroupInfo.txt"
[ -f "$demo/GroupRules.txt" ] || [ ! -f "$build/bin/GroupRules.txt" ] || cp "$build/bin/GroupRules.txt" "$demo/GroupRules.txt"
# Tokens of the demo service last one session, so every session starts without one.
(umask 077 && printf 'UserID=%s\r\nToken=\r\n' "$demo_user" >"$demo/User.dat")
chmod 600 "$demo/User.dat"

work="$(mktemp -d)"
standin=""
stop_service() {
  if [ -n "$standin" ] && kill -0 "$standin" 2>/dev/null; then
    kill "$standin" 2>/dev/null || true
    wait "$standin" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_service EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The report's pictures are written beside it, so it still shows them once the service has ended.
"$build/bin/quillmark-standin" --demo --report-folder "$demo/html" >"$work/port" 2>"$work/errors" &
standin=$!

port=""
for _ in $(seq 100); do
  port="$(head -n 1 "$work/port" 2>/dev/null || true)"
  [ -n "$port" ] && break
  kill -0 "$standin" 2>/dev/null || break
  sleep 0.1
done
if ! [[ "$port" =~ ^[0-9]+$ ]]; then
  reason="$(cat "$work/errors" 2>/dev/null)"
  echo "The demo service did not start: ${reason:-no port was reported within 10 seconds}" >&2
  exit 1
fi

service="http://127.0.0.1:$port/"
# The demo signs in the way a user of the real service does: with OAuth, through the browser.
# Its photo pages and pictures are served by the demo service too, so the report works offline;
# the report's own pictures lie beside it (html/pictures/), so it shows them after the demo too.
QUILLMARK_SERVICE_URL="$service" QUILLMARK_UPDATE_URL="${service}quillmark/version" \
  QUILLMARK_AUTH=oauth QUILLMARK_OAUTH_URL="${service}services/oauth/" \
  QUILLMARK_PHOTO_PAGE_URL="${service}photos/" QUILLMARK_PICTURE_URL=pictures/ "$demo/Quillmark"
