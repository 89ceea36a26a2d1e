#!/usr/bin/env bash
# Two runs of scripts/run.sh started at once in one checkout, as two people or two scripts would
# start them: the first keeps its desktop up (it waits 15 s before its picture) while the second
# starts, takes its picture and ends. Each must have a Wine prefix and server of its own: had they shared one, the
# second's start would end the first's server, or its end the first's program, and the first would
# find no window to take.
set -euo pipefail
root=$1
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/outline.sh"
e2e_output_folder "${2:-$(mktemp -d)}"

# Without a DISPLAY, run.sh starts an X server of its own, takes the picture and quits.
run() { # name settle-seconds
  env -u DISPLAY VISTREL_NO_BUILD=1 VISTREL_SETTLE_SECONDS="$2" "$root/scripts/run.sh" "$out/$1.png" \
    </dev/null >"$out/$1.out" 2>&1
}
run first 15 &
first=$!
trap 'kill $first 2>/dev/null || true; for f in "$out"/*.out "$out"/*.wine.log; do echo "----- $f:"; cat "$f"; done' EXIT

fail=0
run second 0 || { echo "FAIL: the second run failed beside the first"; fail=1; }
wait "$first" || { echo "FAIL: the first run failed once the second had come and gone"; fail=1; }
for name in first second; do
  size=$(identify -format '%w %h' "$out/$name.png" 2>/dev/null || echo none)
  echo "$name: $size"
  [[ $size =~ ^[0-9]+\ [0-9]+$ ]] || { echo "FAIL: the $name run left no picture"; fail=1; }
done
((fail)) || trap - EXIT
exit $fail
