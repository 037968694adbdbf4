#!/usr/bin/env bash
# Builds both trees from one source: build/native (the portable engine, the command-line tool
# and their tests, with sanitizers) and build/windows (everything, cross-compiled with mingw-w64).
# Usage: scripts/build.sh [native|windows]...   (both when none is named)
# Environment: ORVALIS_BUILD, the folder that holds both trees (default build/ in the checkout),
# so that two builds of one checkout need not share a tree; ORVALIS_JOBS, parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVALIS_BUILD:-$root/build}
jobs=${ORVALIS_JOBS:-$(nproc)}

trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(native windows)

for tree in "${trees[@]}"; do
  case "$tree" in
    native)
      cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=Debug -DORVALIS_SANITIZE=ON >/dev/null
      ;;
    windows)
      cmake -S "$root" -B "$build/windows" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
      ;;
    *) echo "build: unknown tree '$tree' (native or windows)" >&2; exit 2 ;;
  esac
  echo "build: $tree"
  cmake --build "$build/$tree" -j "$jobs"
done
