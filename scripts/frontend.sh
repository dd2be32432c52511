#!/bin/sh
# Opens the front-end Orvane on a fresh copy of an example working directory:
#   sh scripts/frontend.sh            a copy of examples/
#   sh scripts/frontend.sh spectra    a copy of examples/spectra/ (any subfolder of examples/)
# Installs what is missing, builds Orvane and the engines, copies the
# example's files into a new folder and starts Orvane there. Without a
# display it says how to get one.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

source_dir=examples
if [ -n "$1" ]; then
  source_dir="examples/$1"
  if [ ! -d "$source_dir" ]; then
    echo "There is no example folder $source_dir. The examples are:" >&2
    echo "  (no argument: examples/ itself)" >&2
    find examples -mindepth 1 -maxdepth 1 -type d -printf '  %f\n' >&2
    exit 1
  fi
fi

if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  cat >&2 <<MSG
No display: Orvane is a desktop program and needs a graphical session.
- On a machine without a screen, start it inside a virtual display:
    apt-get install -y xvfb          (once, as root)
    xvfb-run -a sh scripts/frontend.sh $1
  A screenshot must be taken inside that same virtual display (the README shows
  the one command that starts the program and takes it).
- Over ssh, log in with X forwarding (ssh -X) and run this command again.
MSG
  exit 1
fi

sh scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=Orvane
for engine in PellamSx Pellam GostrinSx Gostrin VarnelSx Varnel TobrikGr TobrikSx Tobrik; do
  if ninja -C build/release -t query "$engine" >/dev/null 2>&1; then targets="$targets $engine"; fi
done
# shellcheck disable=SC2086
cmake --build build/release -j "$jobs" --target $targets

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-frontend.XXXXXX")
find "$source_dir" -maxdepth 1 -type f -exec cp {} "$work"/ \;
echo "== Working directory: $work"
cd "$work"
exec "$root/build/release/bin/Orvane"
