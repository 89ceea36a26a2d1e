#!/usr/bin/env bash
# Builds the program (only the program) and starts it under Wine.
# With a DISPLAY it runs there until closed. Without one it runs in a private
# X server, saves a picture of its main window once it is up (to the path given
# as the first argument, build/shot.png by default), prints that path and quits.
set -euo pipefail
here="$PWD"
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

[[ -n ${VISTREL_NO_BUILD:-} ]] || scripts/build.sh vistrel
scripts/setup.sh
. scripts/env.sh

# An absolute path: Wine resolves a bare name against its own system folder first.
exe="${VISTREL_EXE:-$root/build/vistrel.exe}"
[[ $exe == /* ]] || exe="$root/$exe"
if [[ ! -f $exe ]]; then
  echo "run: $exe not found" >&2
  exit 1
fi

if [[ -n ${DISPLAY:-} ]]; then
  vistrel_display_up
  vistrel_run wine "$exe" </dev/null
  exit
fi

shot="${1:-$root/build/shot.png}"
[[ $shot == /* ]] || shot="$here/$shot"
mkdir -p "$(dirname "$shot")" "$root/build"
title="${VISTREL_WINDOW_TITLE:-^Vistrel\$}"
# Beside the picture: two runs at once write two pictures, and two logs.
log="${shot%.*}.wine.log"

vistrel_display_up private
wine "$exe" </dev/null >"$log" 2>&1 &
app=$!

status=0
if window="$(timeout "${VISTREL_WAIT_SECONDS:-60}" xdotool search --sync --onlyvisible --name "$title" | head -n1)" &&
  [[ -n $window ]]; then
  sleep "${VISTREL_SETTLE_SECONDS:-1}" # let it finish painting
  # The window's part of Wine's desktop, frame included. (xdotool reports the
  # position of a window inside the desktop twice over, so no crop by numbers.)
  import -window "$window" "$shot"
else
  echo "run: no window named '$title' appeared; the picture shows Wine's whole desktop" >&2
  status=1
  desktop="$(xdotool search --name '^Default - ' | head -n1)"
  import -window "$desktop" "$shot"
fi
echo "$shot"

# Ask politely (WM_CLOSE), then leave the rest to wineserver -k on the way out.
wine taskkill /im "$(basename "$exe")" </dev/null >/dev/null 2>&1 || true
for ((i = 0; i < 50; i++)); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
exit "$status"
