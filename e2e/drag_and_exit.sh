#!/usr/bin/env bash
# The real program, driven from outside with the X mouse and keyboard: it starts, a drag over the
# empty picture leaves a dotted outline and nothing inside it, a capture from the menu bar's access
# key shows the desktop without the main window in it, and the File menu's Exit ends the program.
set -euo pipefail
exe=$1 probe=$2
out=${3:-$(mktemp -d)}
# The two DPI passes of scripts/test.sh run at once, each with a folder of its own.
[[ -z ${VISTREL_TEST_OUTPUT:-} ]] || out="$VISTREL_TEST_OUTPUT/${out##*/}"
mkdir -p "$out"

wine "$exe" </dev/null >"$out/vistrel.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vistrel$' | head -n1)
sleep 0.5
import -window root "$out/start.png"

read -r ox oy < <(wine "$probe" where | tr -d '\r')
echo "display at $ox,$oy"
# Inside the viewport, which starts a few pixels in: a box from (10, 12) to (60, 40).
xdotool mousemove --sync $((ox + 10)) $((oy + 12)) mousedown 1
for step in 20 30 40 50 60; do xdotool mousemove --sync $((ox + step)) $((oy + 12 + (step - 10) * 28 / 50)); done
# The last step is at (60, 40), where the button goes up. (A --sync move to where the pointer already
# is waits for a motion that never comes, and xdotool gives up only after 15 s.)
xdotool mouseup 1
sleep 0.5
import -window root "$out/drag.png"
read -r dark perimeter inside < <(wine "$probe" outline 10 12 60 40 | tr -d '\r')
echo "outline: $dark of $perimeter pixels dark, $inside inside"
fail=0
# Dotted: part of the outline, not all of it, and nothing inside.
(( dark > perimeter / 3 && dark < perimeter * 2 / 3 + 2 )) || { echo "FAIL: outline not dotted"; fail=1; }
(( inside == 0 )) || { echo "FAIL: pixels inside the outline changed"; fail=1; }

xdotool key --clearmodifiers alt+r
sleep 1
timeout 10 xdotool search --sync --onlyvisible --name '^Vistrel$' >/dev/null || { echo "FAIL: not shown after capture"; fail=1; }
import -window root "$out/captured.png"
# The picture shows the screen from its top-left corner: where the main window's caption stood,
# it must show the plain desktop beneath, one colour.
read -r colours < <(wine "$probe" self | tr -d '\r')
echo "the window's own place in the picture shows $colours colour(s)"
(( colours == 1 )) || { echo "FAIL: the main window appears in its own capture"; fail=1; }

xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: still running after Exit"; fail=1; fi
trap - EXIT
echo "screenshots in $out"
exit $fail
