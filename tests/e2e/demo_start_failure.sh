#!/usr/bin/env bash
# run-demo.sh when the demo service cannot start: it says why, exits non-zero and starts no program.
#   demo_start_failure.sh SOURCE_FOLDER
set -euo pipefail
source_folder="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

bin="$work/build/bin"
mkdir -p "$bin/html" "$bin/locale"
touch "$bin/GroupInfo.txt"
printf '#!/bin/sh\ntouch "%s/program-started"\n' "$work" >"$bin/Quillmark"
printf '#!/bin/sh\necho "quillmark-standin: The stand-in service cannot listen on 127.0.0.1:0" >&2\nexit 1\n' \
  >"$bin/quillmark-standin"
chmod +x "$bin/Quillmark" "$bin/quillmark-standin"

status=0
timeout 30 "$source_folder/scripts/run-demo.sh" "$work/build" "$work/demo" >"$work/out" 2>"$work/err" || status=$?

fail() { echo "FAILED: $*"; echo "--- output:"; cat "$work/out" "$work/err"; exit 1; }
[ "$status" -ne 0 ] || fail "run-demo.sh exited 0"
[ "$status" -ne 124 ] || fail "run-demo.sh did not end within 30 s"
grep -q "bundled local demo service" "$work/out" || fail "no line saying the demo service is used"
grep -q "^The demo service did not start: quillmark-standin: The stand-in service cannot listen" "$work/err" \
  || fail "the reason was not passed on"
[ ! -e "$work/program-started" ] || fail "the program was started without its service"
echo "run-demo.sh stops with the service's reason when the service cannot start"
