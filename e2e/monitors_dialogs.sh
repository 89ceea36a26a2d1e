#!/usr/bin/env bash
# On the desktop of several monitors, beside another program's window: the user drags the main
# window by its title bar onto the monitor left of the primary (at negative coordinates), and every
# window it then opens from the keyboard or the mouse opens on that monitor, at its stored place from
# that monitor's top-left: Save As, the question Save As asks (a message box, within the monitor),
# the About box, the timer dialog and the preview.
set -euo pipefail
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/beside.sh"
exe=$1 probe=$2 neighbour=$3
e2e_output_folder "${4:-$(mktemp -d)}"

# Until our window $1 is shown (or, with "gone", until it is not); at most 10 s.
wait_for() {
  local name=$1 want=${2:-shown} i place
  for i in $(seq 40); do
    place=$(p place "$name")
    if [[ $want == gone ]]; then [[ $place == none ]] && return 0
    else [[ $place != none ]] && return 0; fi
    sleep 0.25
  done
  return 1
}

# The monitor left of the primary, as the test command laid the desktop out.
mon=
for m in ${VISTREL_TEST_MONITORS:-}; do
  if [[ $m =~ ^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)$ ]] && (( BASH_REMATCH[3] < 0 )); then
    mon="$((BASH_REMATCH[3])) $((BASH_REMATCH[4])) $((BASH_REMATCH[3] + BASH_REMATCH[1])) $((BASH_REMATCH[4] + BASH_REMATCH[2]))"
    break
  fi
done
[[ -n $mon ]] || { echo "FAIL: no monitor left of the primary in '${VISTREL_TEST_MONITORS:-}'"; exit 1; }
read -r ml mt mr mb <<<"$mon"
echo "the monitor left of the primary: $ml,$mt-$mr,$mb"

# The virtual screen, around every monitor. The other program covers it; ours starts above it.
read -r vl vt vr vb < <(
  l=0 t=0 r=0 b=0
  for m in $VISTREL_TEST_MONITORS; do
    [[ $m =~ ^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)$ ]] || continue
    x=$((BASH_REMATCH[3])) y=$((BASH_REMATCH[4]))
    (( x < l )) && l=$x
    (( y < t )) && t=$y
    (( x + BASH_REMATCH[1] > r )) && r=$((x + BASH_REMATCH[1]))
    (( y + BASH_REMATCH[2] > b )) && b=$((y + BASH_REMATCH[2]))
  done
  echo "$l $t $r $b")
start_beside "$neighbour" "$exe" "$vl" "$vt" $((vr - vl)) $((vb - vt))
fail=0
# X puts the virtual screen's top-left at its own (0, 0).
ox=$vl oy=$vt
import -window root "$out/start.png"

# The main window dragged by its title bar, with the X mouse, to 200,150 from the monitor's top-left.
read -r l t r b < <(p place main)
echo "main window at $l,$t-$r,$b"
gx=$((l + 100)) gy=$((t + 10))
tx=$((ml + 200 + 100)) ty=$((mt + 150 + 10))
xdotool mousemove --sync $((gx - ox)) $((gy - oy)) mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((gx - ox + (tx - gx) * i / 8)) $((gy - oy + (ty - gy) * i / 8))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
read -r l t r b < <(p place main)
echo "main window dragged to $l,$t-$r,$b"
(( l >= ml && t >= mt && r <= mr && b <= mb )) || { echo "FAIL: the main window is not on the left monitor"; exit 1; }
import -window root "$out/moved.png"

# Each window at its stored place from the monitor's top-left, and all of it on that monitor.
check_placed() { # name
  local name=$1 sx sy l t r b
  read -r sx sy < <(p stored "$name")
  read -r l t r b < <(p place "$name")
  echo "$name at $l,$t-$r,$b; stored at $sx,$sy"
  if (( l != ml + sx || t != mt + sy )); then
    echo "FAIL: $name is not at $((ml + sx)),$((mt + sy)), its stored place on the main window's monitor"
    fail=1
  fi
  (( l >= ml && t >= mt && r <= mr && b <= mb )) || { echo "FAIL: $name reaches past that monitor"; fail=1; }
}
# The window closed with Alt+F4: the main window has the foreground again, for the next keys.
close_with_alt_f4() { # name
  xdotool key --clearmodifiers alt+F4
  wait_for "$1" gone || { echo "FAIL: $1 still open after Alt+F4"; fail=1; }
  sleep 0.3
  local front
  front=$(p front)
  [[ $front == ours ]] || { echo "FAIL: after $1 the foreground is $front"; fail=1; }
}

# Save As, from the File menu.
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key a
if wait_for saveas; then
  sleep 0.3
  check_placed saveas
  import -window root "$out/saveas.png"
  # A name without the ending: the dialog asks, in a message box, on the monitor it stands on.
  xdotool key Tab Tab Tab Tab
  xdotool type --delay 20 'shot'
  xdotool key Return
  if wait_for box; then
    sleep 0.3
    read -r l t r b < <(p place box)
    echo "the question at $l,$t-$r,$b"
    (( l >= ml && t >= mt && r <= mr && b <= mb )) || { echo "FAIL: the question is not on the left monitor"; fail=1; }
    import -window root "$out/question.png"
    xdotool key n
    wait_for box gone || { echo "FAIL: the question stayed"; fail=1; }
  else
    echo "FAIL: no question about the name"
    fail=1
  fi
  close_with_alt_f4 saveas
else
  echo "FAIL: no Save As"
  fail=1
fi

# The About box, from the help menu, whose access key is the question mark.
xdotool key --clearmodifiers alt+question
sleep 0.3
xdotool key a
if wait_for about; then
  sleep 0.3
  check_placed about
  import -window root "$out/about.png"
  close_with_alt_f4 about
else
  echo "FAIL: no About box"
  fail=1
fi

# The timer dialog, from the Option menu.
xdotool key --clearmodifiers alt+o
sleep 0.3
xdotool key t
if wait_for timer; then
  sleep 0.3
  check_placed timer
  import -window root "$out/timer.png"
  close_with_alt_f4 timer
else
  echo "FAIL: no timer dialog"
  fail=1
fi

# The preview: a drag over the picture, then a click on the preview button.
read -r dx dy < <(p where)
xdotool mousemove --sync $((dx + 10 - ox)) $((dy + 12 - oy)) mousedown 1
for step in 20 40 60; do xdotool mousemove --sync $((dx + step - ox)) $((dy + 12 + (step - 10) * 28 / 50 - oy)); done
xdotool mouseup 1
sleep 0.3
read -r cx cy < <(p centre view)
xdotool mousemove --sync $((cx - ox)) $((cy - oy)) click 1
if wait_for preview; then
  sleep 0.3
  read -r sx sy < <(p stored preview)
  read -r l t r b < <(p place preview)
  echo "preview at $l,$t-$r,$b; stored at $sx,$sy"
  # The preview takes the selection's size as it is shown; its place is the stored one.
  (( l == ml + sx && t == mt + sy )) || { echo "FAIL: the preview is not at $((ml + sx)),$((mt + sy))"; fail=1; }
  import -window root "$out/preview.png"
  close_with_alt_f4 preview
else
  echo "FAIL: no preview"
  fail=1
fi

exit_from_the_menu
echo "screenshots in $out"
exit $fail
