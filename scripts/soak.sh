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
vistrel_run bash -c 'wine "$1" --gtest_filter=Interleaving.RandomStepsKeepTheProgramInStepWithItsModel </dev/null |
  tr -d "\r" | tee "$2"; exit "${PIPESTATUS[0]}"' _ "$PWD/build/tests/vistrel_tests.exe" "$log" || status=$?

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
