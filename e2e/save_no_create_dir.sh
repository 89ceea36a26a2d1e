#!/usr/bin/env bash
# A directory where files may be changed but none made. Run as root, Wine cannot be kept from
# making files by permissions; the immutable flag on the directory (chattr +i) stops even root
# from adding, removing or renaming names in it, while its files may still be written. Replacing a
# file there must fail with the message and leave the old file whole, with nothing beside it.
set -euo pipefail
tests=$1
dir=${2:-$(mktemp -d)}
# The two DPI passes of scripts/test.sh run at once, each with a folder of its own.
[[ -z ${VISTREL_TEST_OUTPUT:-} ]] || dir="$VISTREL_TEST_OUTPUT/${dir##*/}"

cleanup() {
  chattr -i "$dir" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
chattr -i "$dir" 2>/dev/null || true
rm -rf "$dir"
mkdir -p "$dir"
printf 'an old picture' >"$dir/old.bmp"
if ! chattr +i "$dir" 2>/dev/null; then
  echo "SKIP: the immutable flag cannot be set here (needs root and a file system that has it)"
  exit 77
fi
if touch "$dir/probe" 2>/dev/null; then
  echo "FAIL: a file could be made in the directory: the set-up does not hold"
  exit 1
fi
printf 'x' >>"$dir/old.bmp" && truncate -s 14 "$dir/old.bmp" || {
  echo "FAIL: the directory's file cannot be written: the set-up does not hold"
  exit 1
}

# Whatever the test program's exit, what it said is shown before anything is judged.
status=0
out=$(VISTREL_NO_CREATE_DIR="Z:${dir//\//\\}" wine "$tests" --gtest_filter='SaveImageNoCreateDirectory.*' </dev/null 2>&1) ||
  status=$?
echo "$out"
fail=0
((status == 0)) || { echo "FAIL: the test program ended with exit status $status"; fail=1; }
grep -q '^\[  PASSED  \] 1 test' <<<"$out" || { echo "FAIL: the test did not run and pass"; fail=1; }
[[ $(cat "$dir/old.bmp") == 'an old picture' ]] || { echo "FAIL: the old file changed"; fail=1; }
[[ $(ls -A "$dir") == old.bmp ]] || { echo "FAIL: files left beside it: $(ls -A "$dir")"; fail=1; }
exit $fail
