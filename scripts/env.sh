# Environment for building and running Vistrel under Wine. Source it from bash:
#   . scripts/env.sh
# Sourcing only sets variables and defines functions; nothing is started until
# vistrel_display_up is called.

VISTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VISTREL_CACHE="${VISTREL_CACHE:-${HOME:-/root}/.cache/vistrel}"
export VISTREL_ROOT VISTREL_CACHE

# A prefix of our own, so ~/.wine and its settings never leak into a run. This is the prepared one,
# which only setup.sh runs Wine in; every desktop runs in a copy of its own (vistrel_prefix_take).
VISTREL_PREPARED_PREFIX="${VISTREL_WINEPREFIX:-$VISTREL_CACHE/wine}"
export WINEPREFIX="$VISTREL_PREPARED_PREFIX"
# A copy taken by a shell that sourced this before is that shell's, not ours.
unset VISTREL_PREFIX_LOCK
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

# The desktop of several monitors: each monitor WIDTHxHEIGHT+LEFT+TOP in Win32 screen coordinates,
# the primary first (at +0+0). Left of the primary, lower than its top; above it, offset: the
# virtual screen starts at negative coordinates and has corners that no monitor covers.
VISTREL_MONITORS="${VISTREL_MONITORS:-1920x1080+0+0 1280x1024-1280+200 1024x768+400-768}"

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
  local screen dir
  screen="$(_vistrel_xvfb_screen)"
  dir="$(mktemp -d "${TMPDIR:-/tmp}/vistrel-x.XXXXXX")"
  # -displayfd picks a free display and writes its number once the server accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" \
    </dev/null >"$dir/xvfb.log" 2>&1 &
  VISTREL_XVFB_PID=$!
  VISTREL_XVFB_DIR="$dir"
  _vistrel_x_wait Xvfb "$dir/xvfb.log"
}

# Waits until the X server just started (VISTREL_XVFB_PID, writing into VISTREL_XVFB_DIR) has
# written its display number, and exports DISPLAY; stops it and shows its log if it never does.
_vistrel_x_wait() { # name log
  local dir="$VISTREL_XVFB_DIR" i n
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
  echo "vistrel: $1 did not start:" >&2
  cat "$2" >&2 || true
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
  unset VISTREL_XVFB_PID VISTREL_XVFB_DIR VISTREL_SAVED_DISPLAY VISTREL_SAVED_DISPLAY_SET VISTREL_DISPLAY_KIND
}

# Writes an Xorg configuration for the VISTREL_MONITORS layout: the dummy video driver, one screen a
# monitor, joined by Xinerama. X places screens at coordinates from 0, so the layout is shifted by
# its own top-left; Xinerama's first head is the one Wine makes the primary.
_vistrel_xorg_config() { # file
  local m w h x y minx=0 miny=0 i=0 re='^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)$'
  local -a ws hs xs ys
  for m in $VISTREL_MONITORS; do
    if [[ ! $m =~ $re ]]; then
      echo "vistrel: a monitor of VISTREL_MONITORS must look like 1280x1024-1280+200, not '$m'" >&2
      return 1
    fi
    ws+=("${BASH_REMATCH[1]}") hs+=("${BASH_REMATCH[2]}")
    xs+=($((BASH_REMATCH[3]))) ys+=($((BASH_REMATCH[4])))
  done
  for ((i = 0; i < ${#ws[@]}; i++)); do
    ((xs[i] < minx)) && minx=${xs[i]}
    ((ys[i] < miny)) && miny=${ys[i]}
  done
  {
    printf 'Section "ServerFlags"\n  Option "Xinerama" "on"\n  Option "AutoAddDevices" "false"\n'
    printf '  Option "AutoEnableDevices" "false"\n  Option "DontVTSwitch" "true"\nEndSection\n'
    for ((i = 0; i < ${#ws[@]}; i++)); do
      w=${ws[i]} h=${hs[i]}
      # The dummy driver takes any timing within the monitor's ranges; the frame is the screen's size.
      printf 'Section "Device"\n  Identifier "d%d"\n  Driver "dummy"\n  VideoRam %d\nEndSection\n' \
        "$i" $(((w * h * 4 / 1024 + 1023) / 1024 * 1024 + 1024))
      printf 'Section "Monitor"\n  Identifier "m%d"\n  HorizSync 1-1000\n  VertRefresh 1-1000\n' "$i"
      printf '  Modeline "%dx%d" %d.%02d %d %d %d %d %d %d %d %d\nEndSection\n' "$w" "$h" \
        $(((w + 160) * (h + 30) * 60 / 1000000)) $(((w + 160) * (h + 30) * 60 / 10000 % 100)) \
        "$w" $((w + 48)) $((w + 80)) $((w + 160)) "$h" $((h + 3)) $((h + 8)) $((h + 30))
      printf 'Section "Screen"\n  Identifier "s%d"\n  Device "d%d"\n  Monitor "m%d"\n  DefaultDepth 24\n' "$i" "$i" "$i"
      printf '  SubSection "Display"\n    Depth 24\n    Modes "%dx%d"\n    Virtual %d %d\n  EndSubSection\nEndSection\n' \
        "$w" "$h" "$w" "$h"
    done
    printf 'Section "ServerLayout"\n  Identifier "monitors"\n'
    for ((i = 0; i < ${#ws[@]}; i++)); do
      printf '  Screen %d "s%d" %d %d\n' "$i" "$i" $((xs[i] - minx)) $((ys[i] - miny))
    done
    printf 'EndSection\n'
  } >"$1"
}

_vistrel_xorg_start() {
  local dir
  dir="$(mktemp -d "${TMPDIR:-/tmp}/vistrel-x.XXXXXX")"
  _vistrel_xorg_config "$dir/xorg.conf" || { rm -rf "$dir"; return 1; }
  # As with Xvfb, -displayfd picks a free display. No input devices: xdotool's input goes through XTEST.
  Xorg -displayfd 3 -config "$dir/xorg.conf" -noreset -nolisten tcp -logfile "$dir/xorg.log" 3>"$dir/display" \
    </dev/null >"$dir/xorg.out" 2>&1 &
  VISTREL_XVFB_PID=$!
  VISTREL_XVFB_DIR="$dir"
  _vistrel_x_wait Xorg "$dir/xorg.out"
}

# Makes $WINEPREFIX one for the several-monitor desktop: no virtual desktop (inside one, Wine shows a
# single monitor), and frames drawn by Wine itself, as no window manager runs there. Done once a
# prefix; the prefix's server must not be running.
vistrel_monitors_prefix() {
  [[ -f $WINEPREFIX/.vistrel-monitors ]] && return 0
  wineserver -p </dev/null >/dev/null || return 1
  wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f </dev/null >/dev/null 2>&1 || true
  wine reg delete 'HKCU\Software\Wine\Explorer\Desktops' /v Default /f </dev/null >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  # Ending the server writes the registry out to the prefix's files.
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  if grep -q '^"Desktop"="Default"' "$WINEPREFIX/user.reg" || ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
    echo "vistrel: the several-monitor settings did not reach $WINEPREFIX/user.reg" >&2
    return 1
  fi
  touch "$WINEPREFIX/.vistrel-monitors"
}

# Copies the prepared prefix to another place, made anew when the prepared one changed (`id`).
# Wine only reads the system's files (nearly all of the 590 MB): linked, not copied. The registry,
# which it writes by replacing the file, and the user's folders are each prefix's own.
vistrel_prefix_copy() { # from to id
  local base=$1 prefix=$2 e
  [[ -f $prefix/.vistrel-copy-of && $(<"$prefix/.vistrel-copy-of") == "$3" ]] && return 0
  rm -rf "$prefix"
  mkdir -p "$prefix/drive_c"
  for e in "$base"/* "$base"/.[!.]*; do [[ ${e##*/} == drive_c ]] || cp -a "$e" "$prefix/"; done
  for e in "$base"/drive_c/*; do
    if [[ ${e##*/} == windows ]]; then cp -al "$e" "$prefix/drive_c/"; else cp -a "$e" "$prefix/drive_c/"; fi
  done
  echo "$3" >"$prefix/.vistrel-copy-of"
}

# The identity of the prepared prefix: copies are made again when it is made anew or its settings change.
vistrel_prefix_id() { # prefix
  echo "$(stat -c %i "$1") $(cat "$1/.vistrel-prefix" "$1/.vistrel-desktop" | tr '\n' ' ')"
}

# Each run of a script, and each desktop of a test run, has a prefix copied from the prepared one
# and a Wine server of its own (the server goes with the prefix): $VISTREL_PREPARED_PREFIX-test/
# KINDN, KIND being the DPI and a dash (96-) or, for the several-monitor desktop, 96-m, and N the
# first such copy no other run holds. A run holds its copy by a lock on KINDN.lock for as long as
# it or anything it started (the X server, Wine) lives, so a copy is never used by two at once, and
# one left by a run that was killed is taken again by the next. The copies are kept: taking one
# again costs nothing, and one is made again only when the prepared prefix changed.
# Exports WINEPREFIX; vistrel_prefix_give_back (or the shell's end) lets the copy go.
vistrel_prefix_take() { # kind
  local base="$VISTREL_PREPARED_PREFIX" dir="$VISTREL_PREPARED_PREFIX-test" k fd ready
  [[ -z ${VISTREL_PREFIX_LOCK:-} ]] || return 0
  mkdir -p "$dir"
  for ((k = 0; k < 1000; k++)); do
    exec {fd}>>"$dir/$1$k.lock" || return 1
    if flock -n "$fd"; then
      VISTREL_PREFIX_LOCK=$fd
      export WINEPREFIX="$dir/$1$k"
      # setup.sh writes the prepared prefix only while it holds this lock alone.
      exec {ready}>>"$VISTREL_CACHE/.setup.lock" || return 1
      if ! flock -s -w 600 "$ready"; then
        echo "vistrel: the prepared prefix stayed busy in setup.sh for 10 minutes" >&2
        exec {ready}>&-
        return 1
      fi
      vistrel_prefix_copy "$base" "$WINEPREFIX" "$(vistrel_prefix_id "$base")"
      local rc=$?
      exec {ready}>&-
      return $rc
    fi
    exec {fd}>&-
  done
  echo "vistrel: no free prefix among 1000 in $dir" >&2
  return 1
}

# Lets the copy taken by vistrel_prefix_take go (once its server has ended) and points WINEPREFIX
# back at the prepared prefix.
vistrel_prefix_give_back() {
  [[ -n ${VISTREL_PREFIX_LOCK:-} ]] || return 0
  exec {VISTREL_PREFIX_LOCK}>&-
  unset VISTREL_PREFIX_LOCK
  export WINEPREFIX="$VISTREL_PREPARED_PREFIX"
}

# The several-monitor desktop by hand: Xorg with the VISTREL_MONITORS layout, Wine on it in a prefix
# of its own made from the prepared one (after scripts/setup.sh). Exports DISPLAY and WINEPREFIX;
# everything is ended by vistrel_display_down, which also runs on exit or on a signal.
vistrel_monitors_up() {
  vistrel_prefix_take 96-m && vistrel_monitors_prefix && vistrel_display_up monitors
}

# On any way out, including a signal, take down what we started. In a shell typed into, only its
# end: Ctrl+C there must not end the shell.
_vistrel_traps() {
  trap vistrel_display_down EXIT
  [[ $- != *i* ]] || return 0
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
# prefix's wineserver, its services and the virtual desktop. With "monitors" it
# starts Xorg with several monitors instead, and Wine there without a virtual
# desktop (the prefix made so by vistrel_monitors_prefix). Everything is ended
# by vistrel_display_down, which also runs on exit or on a signal.
vistrel_display_up() {
  local mode="${1:-auto}"
  _vistrel_traps
  # Never the prepared prefix, which another run copies from: a copy of our own.
  vistrel_prefix_take 96- || return 1
  if [[ $mode == monitors ]]; then
    VISTREL_DISPLAY_KIND=monitors
    _vistrel_xorg_start || return 1
  elif [[ $mode == private || -z ${DISPLAY:-} ]]; then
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
  if [[ ${VISTREL_DISPLAY_KIND:-} == monitors ]]; then
    # Without a name or size, the desktop is the X root window with all its monitors; its
    # process shows only a few hidden windows of its own.
    wine explorer /desktop </dev/null >/dev/null 2>&1 &
    if ! timeout 30 xdotool search --sync --class '^explorer\.exe$' >/dev/null 2>&1; then
      echo "vistrel: Wine's desktop process did not start on $DISPLAY" >&2
      return 1
    fi
    return 0
  fi
  # The copy has the prepared prefix's desktop size, or the one the run before asked for.
  if [[ $(cat "$WINEPREFIX/.vistrel-desktop-now" 2>/dev/null || cat "$WINEPREFIX/.vistrel-desktop") != "$VISTREL_DESKTOP" ]]; then
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "$VISTREL_DESKTOP" /f </dev/null >/dev/null 2>&1 || {
      echo "vistrel: the desktop size $VISTREL_DESKTOP could not be written into $WINEPREFIX" >&2
      return 1
    }
    echo "$VISTREL_DESKTOP" >"$WINEPREFIX/.vistrel-desktop-now"
  fi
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
    # No server to end: it ended before us, and may have left its processes behind.
    wineserver -k </dev/null >/dev/null 2>&1 || _vistrel_wine_leftovers_end
    if timeout 20 wineserver -w </dev/null >/dev/null 2>&1; then
      _vistrel_wine_socket_remove
    fi
    unset VISTREL_WINE_UP
  fi
  _vistrel_xvfb_stop
  vistrel_prefix_give_back
}

# Wine's processes outlive a server that ended under them, waiting on it for ever, and would hold
# the prefix's lock with them. Ours are the ones of our user that name our prefix: each is ended by
# its process id.
_vistrel_wine_leftovers_end() {
  [[ -n ${VISTREL_PREFIX_LOCK:-} ]] || return 0
  local p first pids=()
  for p in /proc/[0-9]*; do
    [[ -O $p && $p != "/proc/$$" && $p != "/proc/$BASHPID" ]] || continue
    if grep -qzxF "WINEPREFIX=$WINEPREFIX" "$p/environ" 2>/dev/null; then
      # A Windows program names itself by its Windows path; Wine's own are wine, wineserver, ...
      first="$(tr '\0' '\n' <"$p/cmdline" 2>/dev/null | head -n1)"
      [[ $first =~ ^[A-Za-z]:\\ || $first == *.exe || $(cat "$p/comm" 2>/dev/null) == wine* ]] && pids+=("${p#/proc/}")
    fi
  done
  ((${#pids[@]})) || return 0
  echo "vistrel: ending ${#pids[@]} Wine process(es) left in $WINEPREFIX" >&2
  kill -9 "${pids[@]}" 2>/dev/null || true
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
