# Environment for building and running Vistrel under Wine. Source it from bash:
#   . scripts/env.sh
# Sourcing only sets variables and defines functions; nothing is started until
# vistrel_display_up is called.

VISTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VISTREL_CACHE="${VISTREL_CACHE:-${HOME:-/root}/.cache/vistrel}"
export VISTREL_ROOT VISTREL_CACHE

# A prefix of our own, so ~/.wine and its settings never leak into a run.
export WINEPREFIX="${VISTREL_WINEPREFIX:-$VISTREL_CACHE/wine}"
# Only wine32 is installed; say so, so a stray wine64 never makes a 64-bit prefix.
export WINEARCH=win32
export WINEDEBUG="${VISTREL_WINEDEBUG:--all}"
# No start-menu entries or file associations written into $HOME.
case ";${WINEDLLOVERRIDES:-};" in
  *";winemenubuilder.exe=d;"*) ;;
  *) export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d" ;;
esac

# Wine draws title bars with the Unix locale's code page: without a Japanese
# locale they show boxes. The locale is built by setup.sh into our own folder.
export LOCPATH="$VISTREL_CACHE/locale"
export LANG=ja_JP.UTF-8
for _vistrel_v in $(compgen -v LC_); do unset "$_vistrel_v"; done
unset _vistrel_v

# Size of Wine's virtual desktop (the Win32 screen); setup.sh writes it into the prefix.
export VISTREL_DESKTOP="${VISTREL_DESKTOP:-1024x768}"

# Run a command as root: directly when we are root, else through sudo.
vistrel_as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "vistrel: need root for: $*" >&2
    return 1
  fi
}

# The Xvfb screen must hold the whole virtual desktop.
_vistrel_xvfb_screen() {
  if [[ -n ${VISTREL_XVFB_SCREEN:-} ]]; then
    echo "$VISTREL_XVFB_SCREEN"
    return
  fi
  local w=${VISTREL_DESKTOP%x*} h=${VISTREL_DESKTOP#*x}
  (( w < 1280 )) && w=1280
  (( h < 1024 )) && h=1024
  echo "${w}x${h}x24"
}

_vistrel_xvfb_start() {
  local screen dir i n
  screen="$(_vistrel_xvfb_screen)"
  dir="$(mktemp -d "${TMPDIR:-/tmp}/vistrel-x.XXXXXX")"
  # -displayfd picks a free display and writes its number once the server accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" \
    </dev/null >"$dir/xvfb.log" 2>&1 &
  VISTREL_XVFB_PID=$!
  VISTREL_XVFB_DIR="$dir"
  for ((i = 0; i < 200; i++)); do
    if [[ -s $dir/display ]] && grep -q . "$dir/display"; then
      VISTREL_SAVED_DISPLAY="${DISPLAY-}"
      VISTREL_SAVED_DISPLAY_SET="${DISPLAY+1}"
      n="$(head -n1 "$dir/display")"
      export DISPLAY=":$n"
      return 0
    fi
    if ! kill -0 "$VISTREL_XVFB_PID" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  echo "vistrel: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2 || true
  _vistrel_xvfb_stop
  return 1
}

_vistrel_xvfb_stop() {
  [[ -n ${VISTREL_XVFB_PID:-} ]] || return 0
  kill "$VISTREL_XVFB_PID" 2>/dev/null || true
  wait "$VISTREL_XVFB_PID" 2>/dev/null || true
  rm -rf "${VISTREL_XVFB_DIR:?}"
  if [[ -n ${VISTREL_SAVED_DISPLAY_SET:-} ]]; then
    export DISPLAY="$VISTREL_SAVED_DISPLAY"
  else
    unset DISPLAY
  fi
  unset VISTREL_XVFB_PID VISTREL_XVFB_DIR VISTREL_SAVED_DISPLAY VISTREL_SAVED_DISPLAY_SET
}

# On any way out, including a signal, take down what we started.
_vistrel_traps() {
  trap vistrel_display_down EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Start a private Xvfb and export DISPLAY. It is ended by vistrel_display_down,
# which also runs on exit or on a signal.
vistrel_x_up() {
  _vistrel_traps
  _vistrel_xvfb_start
}

# Start Xvfb (when asked with "private", or when there is no DISPLAY), then the
# prefix's wineserver, its services and the virtual desktop. Everything is
# ended by vistrel_display_down, which also runs on exit or on a signal.
vistrel_display_up() {
  local mode="${1:-auto}"
  _vistrel_traps
  if [[ $mode == private || -z ${DISPLAY:-} ]]; then
    _vistrel_xvfb_start || return 1
  fi
  # A server left over from another display would put our windows on its desktop.
  if wineserver -k </dev/null >/dev/null 2>&1; then
    echo "vistrel: ended a wineserver already running for $WINEPREFIX" >&2
    wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
  # Everything long-lived is started here with stdio from /dev/null: a Wine
  # service or desktop that inherits a caller's pipe keeps it open, and CTest
  # then waits on it after every test.
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null || {
    echo "vistrel: wineserver failed to start for $WINEPREFIX" >&2
    return 1
  }
  VISTREL_WINE_UP=1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || {
    echo "vistrel: wine failed to start in $WINEPREFIX" >&2
    return 1
  }
  # Left to itself, the first program to open a window starts the desktop with
  # that program's stdio, and it closes a moment after the program exits. Started
  # here, it stays up until wineserver -k.
  wine explorer "/desktop=Default,$VISTREL_DESKTOP" </dev/null >/dev/null 2>&1 &
  if ! timeout 30 xdotool search --sync --name '^Default - ' >/dev/null 2>&1; then
    echo "vistrel: Wine's desktop window did not appear on $DISPLAY" >&2
    return 1
  fi
}

# Sets the DPI that Wine reports (the prefix's LogPixels) and, when it changes, restarts the server and
# the desktop, which read it as they start. Call it after vistrel_display_up.
vistrel_set_dpi() {
  local want="$1" now
  # A new prefix has no LogPixels yet, and reg query then fails: that is 96 DPI.
  now="$({ wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels </dev/null 2>/dev/null || true; } |
    tr -d '\r' | awk '$1 == "LogPixels" { print $3 }')"
  [[ $(( ${now:-96} )) -eq $want ]] && return 0
  echo "vistrel: Wine at $want DPI"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$want" /f </dev/null >/dev/null 2>&1
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  vistrel_display_up
}

# Runs a command in the background and waits for it. A signal then reaches our
# traps at once rather than when the command ends, and vistrel_display_down
# stops the command before it takes Wine and the display away.
vistrel_run() {
  local rc=0
  "$@" &
  VISTREL_CHILD=$!
  wait "$VISTREL_CHILD" || rc=$?
  unset VISTREL_CHILD
  return "$rc"
}

vistrel_display_down() {
  if [[ -n ${VISTREL_CHILD:-} ]]; then
    kill "$VISTREL_CHILD" 2>/dev/null || true
    wait "$VISTREL_CHILD" 2>/dev/null || true
    unset VISTREL_CHILD
  fi
  if [[ -n ${VISTREL_WINE_UP:-} ]]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true
    if timeout 20 wineserver -w </dev/null >/dev/null 2>&1; then
      _vistrel_wine_socket_remove
    fi
    unset VISTREL_WINE_UP
  fi
  _vistrel_xvfb_stop
}

# The server keeps its socket and lock in a folder of the temporary directory:
# server-<device>-<inode of the prefix>, inside a folder Debian's Wine names in the
# prefix's wineserver file (elsewhere .wine-<uid>). Once the server has ended it
# is only litter; the folders around it go too when nothing else is in them.
_vistrel_wine_socket_remove() {
  local base="${TMPDIR:-/tmp}" top dev ino
  if [[ -f $WINEPREFIX/wineserver ]]; then
    top="$(<"$WINEPREFIX/wineserver")"
    [[ $top =~ ^wine-[A-Za-z0-9]+$ ]] || return 0
    top="$base/$top"
  else
    top="/tmp/.wine-$(id -u)"
  fi
  dev="$(stat -c %D "$WINEPREFIX")" && ino="$(stat -c %i "$WINEPREFIX")" || return 0
  rm -rf "$top/server-$dev-$(printf %x "$ino")"
  rmdir "$top" 2>/dev/null || true
}
