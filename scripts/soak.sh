#!/usr/bin/env bash
# Drives the main window through a long random interleaving of user steps, checked against the
# test's model after every step: 10000 steps (or the first argument) with a random seed (or
# VISTREL_MODEL_SEED). Prints the seed, the step count and the handle and memory figures at the
# start and the end; on a failure, the seed and the shortest failing step list for replay.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Wine first: the build finds it to run the tests through.
scripts/setup.sh
scripts/build.sh
. scripts/env.sh
vistrel_display_up private

export VISTREL_MODEL_STEPS="${1:-10000}"
export VISTREL_MODEL_SEED="${VISTREL_MODEL_SEED:-random}"
vistrel_run wine "$PWD/build/tests/vistrel_tests.exe" \
  --gtest_filter=Interleaving.RandomStepsKeepTheProgramInStepWithItsModel
