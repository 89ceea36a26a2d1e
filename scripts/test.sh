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
# The suite runs at 96 DPI, then once more at 144; VISTREL_TEST_DPI runs one pass at that DPI alone.
dpi="${VISTREL_TEST_DPI:-96}"
vistrel_set_dpi "$dpi"
export VISTREL_EXPECT_DPI="$dpi" # the tests check that Wine really is at this DPI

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
if [[ $dpi -ne 96 ]]; then
  vistrel_set_dpi 96 # the prefix stays at 96 DPI for the other scripts
elif [[ -z ${VISTREL_TEST_DPI:-} ]]; then
  vistrel_display_down
  VISTREL_TEST_DPI=144 scripts/test.sh "$@" || status=$?
fi
exit "$status"
