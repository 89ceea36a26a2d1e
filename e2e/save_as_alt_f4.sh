#!/usr/bin/env bash
# Alt+F4 closes the Save-As dialog as Cancel does, wherever the focus is: in the drive list, where the
# dialog opens, with its drop-down closed or open, and in the folder list. Real keys from outside,
# beside another program's window; nothing is saved and the main window has the foreground again.
set -euo pipefail
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/beside.sh"
exe=$1 probe=$2 neighbour=$3
e2e_output_folder "${4:-$(mktemp -d)}"

desktop=${VISTREL_DESKTOP:-1024x768}
# The other program covers the whole screen; ours starts above it.
start_beside "$neighbour" "$exe" 0 0 "${desktop%x*}" "${desktop#*x}"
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

exit_from_the_menu
echo "screenshots in $out"
exit $fail
