#!/usr/bin/env bash
# Formats every tracked C++ source in place with .clang-format; with --check, changes nothing and
# fails when a file is not formatted. The build's targets format and format-check call it.
#   scripts/format.sh [--check] [clang-format program]   (default: clang-format-14, else clang-format)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=(-i)
if [ "${1:-}" = "--check" ]; then
  mode=(--dry-run -Werror)
  shift
fi
program="${1:-$(command -v clang-format-14 || command -v clang-format || true)}"
if [ -z "$program" ]; then
  echo "format.sh: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
cd "$root"
if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "$program" "${mode[@]}"; then
  echo "Some files are not formatted: cmake --build build --target format formats them." >&2
  exit 1
fi
