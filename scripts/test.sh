#!/bin/sh
# Builds and runs every test twice: a Release build, and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (with every fixed-array index
# checked), because an index past an end must fail a test, not pass silently.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
# The peer program of the X-ray test (BornAgain). Where it cannot be installed
# (no network, no such package) the tests run all the same and the peer test
# reports itself skipped.
if ! sh scripts/peer_deps.sh; then
  echo "== python3-bornagain could not be installed: the BornAgain peer test (peer_bornagain_xray) will be skipped"
fi
# One job per core (nproc follows taskset); a compile job needs well under a
# GiB, so memory never limits them.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"

echo "== Release tests"
ctest --test-dir build/release -j "$jobs" --output-on-failure
echo "== Sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure
