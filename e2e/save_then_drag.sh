#!/usr/bin/env bash
# The real program beside another program's window, driven from outside with the X mouse and
# keyboard: Save As from the File menu, a name typed and accepted with Enter, then a drag and a key.
# The foreground must have come back to the main window: the drag lands on the picture and leaves
# its dotted outline there, not on the other program's window, and Right scrolls the picture.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/outline.sh"
. "$here/beside.sh"
exe=$1 probe=$2 neighbour=$3
e2e_output_folder "${4:-$(mktemp -d)}"

desktop=${VISTREL_DESKTOP:-1024x768}
# The other program covers the whole screen; ours starts above it.
start_beside "$neighbour" "$exe" 0 0 "${desktop%x*}" "${desktop#*x}"
fail=0
[[ $(p front) == ours ]] || { echo "FAIL: the program did not start in the foreground"; fail=1; }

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
front=$(p front)
echo "after Save As the foreground is: $front"
[[ $front == ours ]] || { echo "FAIL: the foreground went to another window"; fail=1; }
if [[ $(identify -format '%m' "$out/e2e-saved.bmp" 2>/dev/null) != BMP* ]]; then
  echo "FAIL: no BMP saved"
  fail=1
fi

drag_leaves_an_outline "$probe" "$out/drag.png"

read -r sx sy < <(p where)
xdotool key Right
sleep 0.5
read -r nx ny < <(p where)
echo "Right moved the picture from $sx,$sy to $nx,$ny"
(( nx < sx )) || { echo "FAIL: the key did not reach the main window"; fail=1; }

exit_from_the_menu
echo "screenshots in $out"
exit $fail
