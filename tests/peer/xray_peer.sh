#!/bin/sh
# Runs TobrikGr on a copy of the peer fixture and compares its raw curve
# RELAY_N.res with BornAgain (xray_bornagain.py; exit 0 agreement, 1
# disagreement, 2 a run or fixture that cannot be compared, 77 skipped).
#   usage: xray_peer.sh TOBRIKGR FIXTURE_DIR
[ $# -eq 2 ] || { echo "usage: $0 TobrikGr-executable fixture-directory" >&2; exit 2; }
engine=$1
fixture=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-peer.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
cp "$fixture"/* "$work"/ || exit 2
(cd "$work" && "$engine" </dev/null >TobrikGr.out 2>&1)
status=$?
if [ $status -ne 0 ] || [ ! -f "$work/RELAY_N.res" ]; then
  echo "ERROR: TobrikGr ended with status $status:"
  cat "$work/TobrikGr.out"
  exit 2
fi
/usr/bin/python3 "$(dirname "$0")/xray_bornagain.py" "$work" "$work/RELAY_N.res"
