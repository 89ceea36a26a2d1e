#!/usr/bin/env bash
# Builds Vistrel and runs every test registered with CTest (unit, window and
# end-to-end) under Wine in a private X server, so the screen is always the same.
# Extra arguments go to ctest, e.g. -R Selection.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/build.sh
. scripts/env.sh
vistrel_display_up private

# Every test runs once: one that passes only sometimes is a fault to find, not to run again.
# A test without its own TIMEOUT gets this many seconds; the whole run is capped
# too, so a hung window test cannot eat the CI budget.
status=0
vistrel_run timeout -k 15 "${VISTREL_TEST_TIMEOUT:-1500}" \
  ctest --test-dir build --output-on-failure --no-tests=error \
  --timeout "${VISTREL_CTEST_TIMEOUT:-300}" "$@" || status=$?
if [[ $status -eq 124 ]]; then
  echo "test: ctest ran past ${VISTREL_TEST_TIMEOUT:-1500} s and was stopped" >&2
fi
exit "$status"
