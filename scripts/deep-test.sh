#!/usr/bin/env bash
# The deep run: the whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-deep), the tests that run threads of the program under ThreadSanitizer (build-tsan,
# CTest label "threads"), then every fuzz target for a bounded time (build-fuzz, clang).
# ./test --deep calls this after the set-up. QUILLMARK_FUZZ_SECONDS sets each target's time
# (default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fuzz_seconds="${QUILLMARK_FUZZ_SECONDS:-60}"
replies="$root/../shared/fixtures/flickr-replies"
jobs="$(nproc)"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

echo "== Sanitized build (build-deep)"
# Configured every time, so a folder left from another configuration still gets the sanitizers.
cmake -S "$root" -B "$root/build-deep" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMARK_SANITIZE=ON >/dev/null
"$root/scripts/build.sh" "$root/build-deep"
echo "== Test suite under ASan and UBSan"
"$root/scripts/run-tests.sh" "$root/build-deep"

echo "== ThreadSanitizer build of the threaded tests (build-tsan)"
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMARK_TSAN=ON >/dev/null
# The programs of the tests labelled "threads" (QUILLMARK_THREADED_TESTS in tests/CMakeLists.txt).
cmake --build "$root/build-tsan" -j"$jobs" --target threaded_tests
echo "== Threaded tests under TSan"
# Qt's own libraries are not instrumented; scripts/tsan.supp says what that leaves aside. The
# command line's tests start the program from a threaded test: its fork only execs.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$root/scripts/tsan.supp" \
  "$root/scripts/run-tests.sh" "$root/build-tsan" -L threads

echo "== Fuzz targets (build-fuzz)"
cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUILLMARK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" --target quill_fuzz_targets

[ -d "$replies" ] || echo "Note: $replies is absent; fuzzing from our own seeds only."
artifacts="$root/build-fuzz/artifacts"
mkdir -p "$artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Seeds: ours, and the recorded replies for the targets whose input is a reply. They are
# copied, so what the run adds never lands in the repository.
fuzz_one() {
  local target="$1"
  local corpus="$work/$target"
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"
  case "$target" in
    reply|comments|listing_page) [ ! -d "$replies" ] || cp "$replies"/*.xml "$corpus/" ;;
  esac
  echo "-- $target: ${fuzz_seconds} s from $(ls "$corpus" | wc -l) seeds"
  # Inputs up to 16 KB: a reply's opening keeps its shape, and small inputs run far more often.
  if ! "$root/build-fuzz/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -max_len=16384 \
       -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/$target-" "$corpus" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    echo "FUZZ FAILURE in $target; the input is kept under $artifacts" >&2
    return 1
  fi
  echo "-- $target clean: $(grep -E '^stat::number_of_executed_units' "$work/$target.log" || echo 'no statistics')"
}

# Two targets at a time, one per core: a slow one beside a fast one.
failed=0
fuzz_pair() {
  local first second
  fuzz_one "$1" & first=$!
  fuzz_one "$2" & second=$!
  wait "$first" || failed=1
  wait "$second" || failed=1
}
fuzz_pair reply group_list
fuzz_pair comments mo_catalogue
fuzz_pair listing_page web_params
[ "$failed" -eq 0 ] || exit 1
echo "Deep run clean."
