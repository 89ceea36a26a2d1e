#!/usr/bin/env bash
# Drives the main window through a long random interleaving of user steps, checked against the
# test's model after every step: 10000 steps (or the first argument) with a random seed (or
# VISTREL_MODEL_SEED). Prints the seed, the step count and the handle and memory figures once every
# kind of step has run and at the end; on a failure, the seed and the shortest failing step list for replay.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Wine first: the build finds it to run the tests through.
scripts/setup.sh
scripts/build.sh
. scripts/env.sh
vistrel_display_up private

export VISTREL_MODEL_STEPS="${1:-10000}"
export VISTREL_MODEL_SEED="${VISTREL_MODEL_SEED:-random}"
log="$PWD/build/soak.log"
status=0
# Into the log, not a pipe: a helper program the test started, left behind when it ended, would hold
# a pipe open and the soak with it. The log is shown as it grows.
: >"$log"
wine "$PWD/build/tests/vistrel_tests.exe" --gtest_filter=Interleaving.RandomStepsKeepTheProgramInStepWithItsModel \
  </dev/null >"$log" &
VISTREL_CHILD=$!
tail -n +1 -s 0.2 -f --pid="$VISTREL_CHILD" "$log" | tr -d '\r' &
shown=$!
wait "$VISTREL_CHILD" || status=$?
unset VISTREL_CHILD
wait "$shown" || true
tr -d '\r' <"$log" >"$log.new" && mv "$log.new" "$log"

# A test program that ends with neither GoogleTest's verdict nor its figures ended without a
# result: say so, and what of its surroundings had gone, where that can be seen.
if ! grep -q '^\[  \(PASSED\|FAILED\)  \]' "$log"; then
  why=()
  ((status <= 128)) || why+=("it was ended by signal $((status - 128))")
  kill -0 "$VISTREL_XVFB_PID" 2>/dev/null || why+=("its X server $DISPLAY had ended")
  # With the server up (started persistent), -w waits for it; without one it returns at once.
  if timeout 2 wineserver -w </dev/null >/dev/null 2>&1; then why+=("the Wine server of $WINEPREFIX had ended"); fi
  [[ -s $log ]] || why+=("it wrote nothing")
  echo "soak: FAILED: the test program ended without a result (exit status $status) after $(grep -c '' "$log") lines of $log"
  if ((${#why[@]})); then
    (IFS=';'; echo "soak: as it ended:${why[*]/#/ }")
  else
    echo "soak: nothing around it had gone: look at its last lines above"
  fi
  ((status != 0)) || status=1
  exit "$status"
fi

# One line to end with. The system's own counts (GetGuiResources) read 0 under Wine, which does not
# keep them; the held handles are those the program's owners count. Memory is the process's
# committed bytes. The figures start once every kind of step has run once, since a first step may make
# what the program keeps for good (the display picture's pixels are made at the first capture).
# Flat: handles no more at the end than then, memory less than 1 MiB more.
awk -v status="$status" '
  /^then:/ { sg = $2; su = $5; sm = $(NF - 1) }
  /^at the end:/ { eg = $4; eu = $7; em = $(NF - 1) }
  END {
    if (status != 0 || em == "") {
      print "soak: FAILED (exit status " status "); the seed and the shortest failing steps are above"
      exit
    }
    h = (eg <= sg && eu <= su) ? "flat" : "GREW"
    m = (em - sm < 1024) ? "flat" : "GREW"
    printf "soak: passed; held handles %s (GDI %d -> %d, USER %d -> %d); memory %s (%d -> %d KiB)\n", h, sg, eg, su, eu, m, sm, em
  }' "$log"
exit "$status"
