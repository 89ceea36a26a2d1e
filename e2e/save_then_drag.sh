#!/usr/bin/env bash
# The real program beside another program's window, driven from outside with the X mouse and
# keyboard: Save As from the File menu, a name typed and accepted with Enter, then a drag and a key.
# The foreground must have come back to the main window: the drag lands on the picture and leaves
# its dotted outline there, not on the other program's window, and Right scrolls the picture.
set -euo pipefail
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/outline.sh"
exe=$1 probe=$2 neighbour=$3
out=${4:-$(mktemp -d)}
# The two DPI passes of scripts/test.sh run at once, each with a folder of its own.
[[ -z ${VISTREL_TEST_OUTPUT:-} ]] || out="$VISTREL_TEST_OUTPUT/${out##*/}"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

desktop=${VISTREL_DESKTOP:-1024x768}
# The other program covers the whole screen; ours starts above it.
wine "$neighbour" e2e.neighbour 0 0 "${desktop%x*}" "${desktop#*x}" </dev/null >"$out/neighbour.log" 2>&1 &
npid=$!
pids=$npid
on_exit_show_logs "$out/neighbour.log" "$out/vistrel.log"
timeout 30 xdotool search --sync --onlyvisible --name '^neighbour$' >/dev/null
wine "$exe" </dev/null >"$out/vistrel.log" 2>&1 &
pid=$!
pids="$npid $pid"
timeout 30 xdotool search --sync --onlyvisible --name '^Vistrel$' >/dev/null
sleep 0.5
fail=0
[[ $(wine "$probe" front | tr -d '\r') == ours ]] || { echo "FAIL: the program did not start in the foreground"; fail=1; }

xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key a
timeout 10 xdotool search --sync --onlyvisible --name '名前を付けて保存' >/dev/null || { echo "FAIL: no Save As"; exit 1; }
sleep 0.3
# From the drive list to the text box, whose text Tab selects, so the name replaces it.
xdotool key Tab Tab Tab Tab
xdotool type --delay 20 'e2e-saved.bmp'
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '名前を付けて保存' >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 0.5
import -window root "$out/after-save.png"
front=$(wine "$probe" front | tr -d '\r')
echo "after Save As the foreground is: $front"
[[ $front == ours ]] || { echo "FAIL: the foreground went to another window"; fail=1; }
if [[ $(identify -format '%m' "$out/e2e-saved.bmp" 2>/dev/null) != BMP* ]]; then
  echo "FAIL: no BMP saved"
  fail=1
fi

drag_leaves_an_outline "$probe" "$out/drag.png"

read -r sx sy < <(wine "$probe" where | tr -d '\r')
xdotool key Right
sleep 0.5
read -r nx ny < <(wine "$probe" where | tr -d '\r')
echo "Right moved the picture from $sx,$sy to $nx,$ny"
(( nx < sx )) || { echo "FAIL: the key did not reach the main window"; fail=1; }

xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: still running after Exit"; fail=1; fi
echo "screenshots in $out"
exit $fail
