#!/usr/bin/env bash
# Builds Vistrel and runs every test registered with CTest (unit, window and
# end-to-end) under Wine in a private X server, so the screen is always the same.
# Extra arguments go to ctest, e.g. -R Selection.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/build.sh
scripts/setup.sh
. scripts/env.sh
vistrel_display_up private

# Real X input and other programs' repaints under Wine now and then miss a beat: a failed test
# runs once more, and the output still shows the first failure.
# A test without its own TIMEOUT gets this many seconds; the whole run is capped
# too, so a hung window test cannot eat the CI budget.
status=0
vistrel_run timeout -k 15 "${VISTREL_TEST_TIMEOUT:-1500}" \
  ctest --test-dir build --output-on-failure --no-tests=error --repeat until-pass:2 \
  --timeout "${VISTREL_CTEST_TIMEOUT:-300}" "$@" || status=$?
if [[ $status -eq 124 ]]; then
  echo "test: ctest ran past ${VISTREL_TEST_TIMEOUT:-1500} s and was stopped" >&2
fi
exit "$status"
