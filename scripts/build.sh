#!/bin/sh
# Installs what is missing and builds the named targets (all when none) in
# build/release; the programs land in build/release/bin/.
#   usage: sh scripts/build.sh [target ...]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sh scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build/release -j "$jobs" --target "$@"
else
  cmake --build build/release -j "$jobs"
fi
