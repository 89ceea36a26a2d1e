#!/usr/bin/env bash
# Builds Vistrel and runs every test registered with CTest (unit, window and end-to-end) under Wine,
# in two passes, at 96 and at 144 DPI. Both passes run at once, each on desktops of its own: an Xvfb,
# a Wine server and a prefix (made from the prepared one) for each, one test at a time on each, and
# CTest deals the tests out among them. The tests labelled "monitors" run instead on a desktop of
# several monitors, two a pass: Xorg with the dummy driver and Xinerama (VISTREL_MONITORS in
# scripts/env.sh gives the layout), Wine there without a virtual desktop, in a prefix of its own.
# Extra arguments go to ctest, e.g. -R Selection.
#   VISTREL_TEST_DPI      one pass alone, at this DPI
#   VISTREL_TEST_DESKTOPS desktops for all passes together (default: two per core), besides the
#                         desktops of several monitors
#   VISTREL_TEST_TIMEOUT  seconds for a whole pass (default 1500); VISTREL_CTEST_TIMEOUT for a test
#                         without a TIMEOUT of its own (default 300)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Wine first: the build finds it to run the tests through.
scripts/setup.sh
# The program built by Clang too, beside GCC's build of everything: what only GCC accepts fails the run.
mkdir -p build
scripts/build-clang.sh >build/clang.log 2>&1 &
clang=$!
scripts/build.sh
wait "$clang" || { cat build/clang.log >&2; echo "test: the Clang build failed (build/clang.log)" >&2; exit 1; }
. scripts/env.sh

build="$PWD/build"
read -r -a dpis <<<"${VISTREL_TEST_DPI:-96 144}"

# The test list comes from the test program, run through Wine by CTest. Made here once, it is made
# before the passes start, which then only read it; it needs a prefix but no display: a copy of our
# own, let go once the lists are made.
vistrel_prefix_take 96-
env -u DISPLAY ctest --test-dir build -N "$@" >"$build/test-list.txt" 2>&1 || {
  cat "$build/test-list.txt" >&2
  exit 1
}
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -w </dev/null >/dev/null 2>&1 || true
_vistrel_wine_socket_remove
count="$(awk '$1 == "Total" && $2 == "Tests:" { print $3 }' "$build/test-list.txt")"
# The tests labelled "monitors" run on the several-monitor desktops, each pass's own.
many="$(env -u DISPLAY ctest --test-dir build -N -L '^monitors$' "$@" 2>/dev/null |
  awk '$1 == "Total" && $2 == "Tests:" { print $3 }')"
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -w </dev/null >/dev/null 2>&1 || true
_vistrel_wine_socket_remove
vistrel_prefix_give_back
many=${many:-0}
# Two a pass: the tests of several monitors take longer together than any other test alone.
((many <= 2)) || many=2

# Two a core: much of a window test is waiting on Wine and X, and more desktops than that gained nothing.
total="${VISTREL_TEST_DESKTOPS:-$(($(nproc) * 2))}"
per=$(((total + ${#dpis[@]} - 1) / ${#dpis[@]}))
((per <= ${count:-0} - many)) || per=$((${count:-0} - many))
((per >= 1)) || per=1

# One desktop, run in the background as a shell of its own (one process, which TERM reaches) that
# stays until the run ends or it is sent TERM, in a prefix that it alone holds for as long (one of
# $VISTREL_PREPARED_PREFIX-test/, kept from run to run). It writes where it is, for on-desktop.sh,
# once it is up.
# A desktop is Xvfb with Wine's virtual desktop, or ("monitors") Xorg with several monitors and Wine
# on its root window.
main=$$
desktop() { # kind dpi env-file log
  local kind=$1 dpi=$2 envfile=$3
  exec </dev/null >"$4" 2>&1
  if [[ $kind == monitors ]]; then
    vistrel_prefix_take "$dpi-m"
    vistrel_monitors_prefix
    vistrel_display_up monitors
  else
    vistrel_prefix_take "$dpi-"
    vistrel_display_up private
  fi
  vistrel_set_dpi "$dpi"
  {
    printf 'export DISPLAY=%q WINEPREFIX=%q VISTREL_EXPECT_DPI=%q VISTREL_TEST_OUTPUT=%q\n' \
      "$DISPLAY" "$WINEPREFIX" "$dpi" "${envfile%/*/*}"
    # What the tests of several monitors compare the system's monitors with.
    if [[ $kind == monitors ]]; then printf 'export VISTREL_TEST_MONITORS=%q\n' "$VISTREL_MONITORS"; fi
  } >"$envfile.new"
  mv "$envfile.new" "$envfile"
  local nap
  trap 'kill $nap 2>/dev/null; exit 0' TERM
  while kill -0 "$main" 2>/dev/null; do
    sleep 1 &
    nap=$!
    wait $nap
  done
}

desktops=()
ctests=()
finish() {
  local p
  for p in "${ctests[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${desktops[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${ctests[@]}" "${desktops[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

for dpi in "${dpis[@]}"; do
  dir="$build/passes/$dpi"
  rm -rf "$dir/desktops" "$dir/output.log" "$dir/status"
  mkdir -p "$dir/desktops"
  for ((k = 0; k < per; k++)); do
    desktop virtual "$dpi" "$dir/desktops/$k.env" "$dir/desktops/$k.log" &
    desktops+=($!)
  done
  for ((k = 0; k < many; k++)); do
    desktop monitors "$dpi" "$dir/desktops/m$k.env" "$dir/desktops/m$k.log" &
    desktops+=($!)
  done
done
started=$SECONDS
echo "test: $count tests in ${#dpis[@]} pass(es) (${dpis[*]} DPI), $per desktops each and $many of several monitors"

# Wait until every desktop is up; one that ends before is a fault of the set-up, not of a test.
for ((i = 0; ; i++)); do
  up=0 n=0
  for dpi in "${dpis[@]}"; do
    names=()
    for ((k = 0; k < per; k++)); do names+=("$k"); done
    for ((k = 0; k < many; k++)); do names+=("m$k"); done
    for name in "${names[@]}"; do
      if [[ -f $build/passes/$dpi/desktops/$name.env ]]; then
        ((up += 1))
      elif ! kill -0 "${desktops[n]}" 2>/dev/null || ((i > 1200)); then
        echo "test: the desktop $name of the $dpi DPI pass did not come up:" >&2
        cat "$build/passes/$dpi/desktops/$name.log" >&2
        exit 1
      fi
      ((n += 1))
    done
  done
  ((up < n)) || break
  sleep 0.1
done

echo "test: desktops up in $((SECONDS - started)) s"

# Every test runs once: one that passes only sometimes is a fault to find, not to run again. A test
# without its own TIMEOUT gets VISTREL_CTEST_TIMEOUT seconds; a whole pass is capped too, so a hung
# window test cannot eat the CI budget.
for dpi in "${dpis[@]}"; do
  dir="$build/passes/$dpi"
  printf 'subdirs("%s")\n' "$build" >"$dir/CTestTestfile.cmake"
  ids=() mids=()
  for ((k = 0; k < per; k++)); do ids+=("{\"id\": \"$k\", \"slots\": 1}"); done
  for ((k = 0; k < many; k++)); do mids+=("{\"id\": \"m$k\", \"slots\": 1}"); done
  (IFS=,; echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"desktop\": [${ids[*]}], \"monitors\": [${mids[*]}]}]}") \
    >"$dir/desktops.json"
  (
    export VISTREL_DESKTOPS="$dir/desktops" VISTREL_EXPECT_DPI="$dpi"
    status=0
    # Line by line into the log (CTest's own buffering would hold it back to the end), so that it can be followed.
    timeout -k 15 "${VISTREL_TEST_TIMEOUT:-1500}" stdbuf -oL \
      ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout "${VISTREL_CTEST_TIMEOUT:-300}" \
      -j "$((per + many))" --resource-spec-file "$dir/desktops.json" "$@" >"$dir/output.log" 2>&1 || status=$?
    echo "$status" >"$dir/status"
  ) &
  ctests+=($!)
done

# Each test's result as it comes, marked with its pass.
shown=()
for i in "${!dpis[@]}"; do
  tail -n +1 -F -s 0.2 --pid="${ctests[i]}" "$build/passes/${dpis[i]}/output.log" 2>/dev/null |
    awk -v p="${dpis[i]} DPI" '/^ *[0-9]+\/[0-9]+ Test +#/ { sub(/^ +/, ""); print p ": " $0; fflush() }' &
  shown+=($!)
done
for p in "${ctests[@]}"; do wait "$p" || true; done
ctests=()
for p in "${shown[@]}"; do wait "$p" || true; done

# The summary: each pass's result, then every failure with its output, pass by pass.
status=0
echo
echo "test: $((SECONDS - started)) s from the first desktop started to the last test ended"
for dpi in "${dpis[@]}"; do
  dir="$build/passes/$dpi"
  s="$(cat "$dir/status" 2>/dev/null || echo 1)"
  line="$(grep -E '^[0-9]+% tests passed' "$dir/output.log" || echo "no result")"
  echo "test: $dpi DPI: $line (ctest exit status $s; the whole output is in $dir/output.log)"
  if [[ $s -eq 124 ]]; then
    echo "test: $dpi DPI: ctest ran past ${VISTREL_TEST_TIMEOUT:-1500} s and was stopped" >&2
  fi
  ((s == 0 || status != 0)) || status=$s
done
for dpi in "${dpis[@]}"; do
  awk -v p="$dpi DPI" '
    /^ *[0-9]+\/[0-9]+ Test +#/ || /^ *Start +[0-9]+:/ || /^[0-9]+% tests passed/ { keep = 0 }
    /^ *[0-9]+\/[0-9]+ Test +#/ && (/\*\*\*/ || /Not Run/) && !/\*\*\*Skipped/ {
      keep = 1; sub(/^ +/, ""); print "\n===== " p ": " $0; next
    }
    keep { print }' "$build/passes/$dpi/output.log"
done
# Skipped tests apart, each with its reason: what it said, which CTest keeps only in its own log.
for dpi in "${dpis[@]}"; do
  dir="$build/passes/$dpi"
  { grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$dir/output.log" || true; } |
    sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+).*/\1/' | while read -r name; do
    echo
    echo "----- $dpi DPI: skipped: $name"
    awk -v name="$name" '
      $0 ~ /^[0-9]+\/[0-9]+ Test: / && substr($0, index($0, ": ") + 2) == name { mine = 1; next }
      mine && /^Output:$/ { getline; out = 1; next }
      mine && out && /^<end of output>$/ { exit }
      mine && out && NF { print "  " $0 }' "$dir/Testing/Temporary/LastTest.log"
  done
done
exit "$status"
