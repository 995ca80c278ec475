#!/usr/bin/env bash
# Configures (once) and builds in the given folder: everything, or with --program only what ./run
# starts (the program with its data and the demo service).
#   scripts/build.sh [--program] [build folder]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
# What a build of this kind has made before: anything in the test programs' folder, or the program.
built_before="tests/bin/*"
if [ "${1:-}" = "--program" ]; then
  targets=(--target Quillmark quillmark-standin)
  built_before="bin/Quillmark"
  shift
fi
build="${1:-$root/build}"
if ! compgen -G "$build/$built_before" >/dev/null; then
  echo "Building in ${build#"$root"/}/: the first build takes a few minutes, later ones only redo what changed."
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
