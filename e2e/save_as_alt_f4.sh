#!/usr/bin/env bash
# Alt+F4 closes the Save-As dialog as Cancel does, wherever the focus is: in the drive list, where the
# dialog opens, with its drop-down closed or open, and in the folder list. Real keys from outside,
# beside another program's window; nothing is saved and the main window has the foreground again.
set -euo pipefail
exe=$1 probe=$2 neighbour=$3
out=${4:-$(mktemp -d)}
# The two DPI passes of scripts/test.sh run at once, each with a folder of its own.
[[ -z ${VISTREL_TEST_OUTPUT:-} ]] || out="$VISTREL_TEST_OUTPUT/${out##*/}"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

p() { wine "$probe" "$@" </dev/null | tr -d '\r'; }
desktop=${VISTREL_DESKTOP:-1024x768}
# The other program covers the whole screen; ours starts above it.
wine "$neighbour" e2e.neighbour 0 0 "${desktop%x*}" "${desktop#*x}" </dev/null >"$out/neighbour.log" 2>&1 &
npid=$!
pid=
trap 'kill $pid $npid 2>/dev/null || true' EXIT
timeout 30 xdotool search --sync --onlyvisible --name '^neighbour$' >/dev/null
wine "$exe" </dev/null >"$out/vistrel.log" 2>&1 &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Vistrel$' >/dev/null
sleep 0.5
fail=0

# Each case: the keys that take the focus there from the drive list, and whether the drop-down is open.
for case in drive_list:none:0 drive_list_dropped:alt+Down:1 folder_list:Tab:0; do
  IFS=: read -r name keys dropped <<<"$case"
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key a
  timeout 10 xdotool search --sync --onlyvisible --name '名前を付けて保存' >/dev/null || { echo "FAIL: no Save As"; exit 1; }
  sleep 0.3
  [[ $keys == none ]] || xdotool key "$keys"
  sleep 0.3
  state=$(p dropped)
  [[ $state == "$dropped" ]] || { echo "FAIL: $name: the drop-down is $state, not $dropped"; fail=1; }
  import -window root "$out/$name.png"
  xdotool key --clearmodifiers alt+F4
  closed=0
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name '名前を付けて保存' >/dev/null 2>&1 || { closed=1; break; }
    sleep 0.1
  done
  if (( closed )); then echo "$name: Alt+F4 closed Save As"; else echo "FAIL: $name: Save As still open after Alt+F4"; fail=1; fi
  import -window root "$out/$name-after.png"
  if (( ! closed )); then
    # Out of the dialog the way a user would, for the next case.
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    sleep 0.5
    continue
  fi
  sleep 0.3
  front=$(p front)
  [[ $front == ours ]] || { echo "FAIL: $name: after Alt+F4 the foreground is $front"; fail=1; }
done
saved=$(find "$out" -iname '*.bmp' | wc -l)
(( saved == 0 )) || { echo "FAIL: $saved file(s) saved"; fail=1; }

xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: still running after Exit"; fail=1; fi
echo "screenshots in $out"
exit $fail
