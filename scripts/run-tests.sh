#!/usr/bin/env bash
# Runs the test suite built in the given folder; further arguments go to ctest (-L threads, say).
# The tests of the real service's recorded replies (CTest label "recorded") run only when
# ../shared/fixtures/flickr-replies lies beside the repository; one line says whether they do.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
replies="$(dirname "$root")/shared/fixtures/flickr-replies"
filter=()
if [ -d "$replies" ]; then
  echo "Recorded replies: found at $replies; their tests (label recorded) run too."
else
  echo "Recorded replies: not found at $replies; their tests (label recorded) do not run."
  filter=(-LE recorded)
fi
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "${filter[@]}" "$@"
