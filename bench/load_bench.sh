#!/usr/bin/env bash
# The example runs as whole processes on a machine that is busy with other
# programs: each run is timed three ways (the default, with no OMP_* variable
# set; OMP_NUM_THREADS=1; OMP_WAIT_POLICY=passive) with k busy processes
# beside it (sh -c 'while :; do :; done', k = 0, 1, 4, 8 by default), the
# runs interleaved, the best of three kept. It prints one table per program
# folder: seconds "default / 1 thread / passive" per k, then the default's
# time over the better of the other two.
#
#   bash bench/load_bench.sh [--bin DIR]... [--runs "VarnelSx GostrinSx ..."]
#                            [--busy "0 1 4 8"] [--reps 3]
#
# --bin may be given more than once (for example the engines before and after
# a change): every folder's runs are interleaved with the others', so that
# their tables compare under the same load. Default: build/release/bin.
# A benchmark, not a test: nothing here is checked.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)

bins=()
runs="VarnelSx GostrinSx TobrikGr PellamSx Pellam"
busy="0 1 4 8"
reps=3
while [ $# -gt 0 ]; do
  case $1 in
    --bin) bins+=("$(cd "$2" && pwd)"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    *) echo "usage: bash bench/load_bench.sh [--bin DIR]... [--runs \"...\"] [--busy \"0 1 4 8\"] [--reps 3]" >&2
       exit 2 ;;
  esac
done
[ ${#bins[@]} -gt 0 ] || bins=("$root/build/release/bin")

# The example of each run: its folder of examples/, the program, and the
# parameter list it runs with.
example_dir() {
  case $1 in
    VarnelSx) echo cems ;; GostrinSx) echo spectra ;; TobrikGr) echo xray ;;
    PellamSx | Pellam) echo . ;;
    *) echo "unknown run: $1" >&2; exit 2 ;;
  esac
}

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-loadbench.XXXXXX")
pids=()
stop_busy() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  pids=()
}
trap 'stop_busy; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# One working directory per run and program folder, made once: a run rewrites
# its result files and changes none of its inputs.
for b in "${!bins[@]}"; do
  for r in $runs; do
    d="$work/$b-$r"
    mkdir -p "$d"
    src="$root/examples/$(example_dir "$r")"
    find "$src" -maxdepth 1 -type f -exec cp {} "$d"/ \;
    [ "$r" = Pellam ] && cp "$d/NEXT_stepwise.INP" "$d/NEXT.INP"
    [ -x "${bins[$b]}/$r" ] || { echo "no program ${bins[$b]}/$r" >&2; exit 2; }
  done
done

ways="default one passive"
declare -A best
# Seconds of one run, by the wall clock.
time_run() {  # bin-index run way
  local d="$work/$1-$2" exe="${bins[$1]}/$2" t0 t1
  local -a envs=(env -u OMP_NUM_THREADS -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT -u OMP_DYNAMIC)
  case $3 in
    one) envs+=(OMP_NUM_THREADS=1) ;;
    passive) envs+=(OMP_WAIT_POLICY=passive) ;;
  esac
  t0=$(date +%s%N)
  (cd "$d" && "${envs[@]}" "$exe" >/dev/null 2>&1 </dev/null)
  local status=$?
  t1=$(date +%s%N)
  [ $status -eq 0 ] || echo "warning: $2 ($3) in ${bins[$1]} ended with status $status" >&2
  echo $(( (t1 - t0) / 1000 ))
}

for k in $busy; do
  for ((i = 0; i < k; ++i)); do
    sh -c 'while :; do :; done' &
    pids+=($!)
  done
  sleep 1
  for ((rep = 1; rep <= reps; ++rep)); do
    for r in $runs; do
      for w in $ways; do
        for b in "${!bins[@]}"; do
          us=$(time_run "$b" "$r" "$w")
          key="$b,$r,$w,$k"
          if [ -z "${best[$key]:-}" ] || [ "$us" -lt "${best[$key]}" ]; then best[$key]=$us; fi
        done
      done
    done
  done
  stop_busy
  echo "busy $k done" >&2
done

sec() { awk -v us="$1" 'BEGIN { s = us / 1e6; if (s < 1) printf "%.3f", s; else printf "%.2f", s }'; }
for b in "${!bins[@]}"; do
  echo
  echo "Engines: ${bins[$b]} ($(nproc) cores; best of $reps; seconds default / 1 thread / passive)"
  echo
  head="| run |"
  rule="|---|"
  for k in $busy; do head="$head $k busy |"; rule="$rule---|"; done
  echo "$head"
  echo "$rule"
  for r in $runs; do
    line="| $r |"
    for k in $busy; do
      line="$line $(sec "${best[$b,$r,default,$k]}") / $(sec "${best[$b,$r,one,$k]}") / $(sec "${best[$b,$r,passive,$k]}") |"
    done
    echo "$line"
  done
  echo
  echo "The default over the better of 1 thread and passive:"
  echo
  echo "$head"
  echo "$rule"
  for r in $runs; do
    line="| $r |"
    for k in $busy; do
      d=${best[$b,$r,default,$k]} o=${best[$b,$r,one,$k]} p=${best[$b,$r,passive,$k]}
      line="$line $(awk -v d="$d" -v o="$o" -v p="$p" 'BEGIN { m = o < p ? o : p; printf "%.2f", d / m }') |"
    done
    echo "$line"
  done
done
