#!/usr/bin/env bash
# The real program, driven from outside with the X mouse and keyboard: it starts, a drag over the
# empty picture leaves a dotted outline and nothing inside it, a capture from the menu bar's access
# key shows the desktop without the main window in it, and the File menu's Exit ends the program.
set -euo pipefail
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/outline.sh"
exe=$1 probe=$2
e2e_output_folder "${3:-$(mktemp -d)}"

wine "$exe" </dev/null >"$out/vistrel.log" 2>&1 &
pid=$!
pids=$pid
on_exit_show_logs "$out/vistrel.log"
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vistrel$' | head -n1)
sleep 0.5
import -window root "$out/start.png"

fail=0
drag_leaves_an_outline "$probe" "$out/drag.png"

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
echo "screenshots in $out"
exit $fail
