#!/usr/bin/env bash
# Builds Vistrel and runs its benchmark on a 1920x1080 Wine desktop.
# Extra arguments go to the benchmark program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

# Full HD is what the numbers are meant for; the X screen has to hold the desktop.
export VISTREL_DESKTOP="${VISTREL_DESKTOP:-1920x1080}"
export VISTREL_XVFB_SCREEN="${VISTREL_XVFB_SCREEN:-2048x1536x24}"

[[ -n ${VISTREL_NO_BUILD:-} ]] || scripts/build.sh -DVISTREL_BENCH=ON vistrel_bench
# setup.sh puts the desktop size into the prefix.
scripts/setup.sh
. scripts/env.sh

bench="${VISTREL_BENCH_EXE:-$root/build/bench/vistrel_bench.exe}"
[[ $bench == /* ]] || bench="$root/$bench"
if [[ ! -f $bench ]]; then
  echo "bench: $bench not found" >&2
  exit 1
fi

vistrel_display_up private
# The Win32 side writes CR LF; print plain lines.
wine "$bench" "$@" </dev/null | tr -d '\r'
