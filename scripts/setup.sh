#!/usr/bin/env bash
# Prepares this machine for building and running Vistrel: Debian packages, a
# Japanese locale of our own and a private Wine prefix. Safe to run again; a
# second run only checks and returns. With --packages it installs only what a
# build needs, and stops there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
. scripts/env.sh

# One set-up at a time on a cache folder, and none while a run copies the prepared prefix
# (vistrel_prefix_take holds this lock shared for that long).
mkdir -p "$VISTREL_CACHE"
exec 9>>"$VISTREL_CACHE/.setup.lock"
if ! flock -w 600 9; then
  echo "setup: $VISTREL_CACHE/.setup.lock stayed held for 10 minutes (another setup.sh, or a run copying the prefix)" >&2
  exit 1
fi

# Bump when the prefix steps below change, so existing prefixes are redone.
PREFIX_VERSION=1

# Exactly what is used, installed without what the packages only recommend.
# A build: CMake and make, the MinGW-w64 cross compiler for i686 with posix threads (GoogleTest
# needs them) and GoogleTest's sources; the build machine's own C compiler, C library headers and
# Xlib's, for the plain X program the tests start beneath Wine's windows; Clang 14, which builds the
# program a second time (scripts/build-clang.sh) with MinGW-w64's headers, libraries and linker.
build_packages=(cmake make g++-mingw-w64-i686-posix googletest gcc libc6-dev libx11-dev clang-14)
# Running and testing: Wine with its 32-bit loader and its own fonts (only recommended); Xvfb;
# xdotool; ImageMagick (import, identify, compare); xwd for the benchmark; chattr for a test; python3
# for the benchmark's table; the Japanese and Liberation fonts (the latter only recommended by
# Wine); and locales, for localedef and the Japanese locale's definition. The X extension libraries
# Wine's X11 driver recommends are not needed here: without them every test passes and the main
# window is drawn pixel for pixel the same, in Xvfb and in Wine's own desktop. The desktop of
# several monitors is Xorg with its dummy video driver, one screen a monitor joined by Xinerama;
# 32-bit Wine loads the Xinerama and RandR libraries by name, and without them sees one monitor
# the size of them all.
run_packages=(
  wine wine32:i386 fonts-wine
  xvfb xdotool imagemagick x11-apps e2fsprogs python3-minimal
  fonts-ipafont-gothic fonts-liberation locales
  xserver-xorg-core xserver-xorg-video-dummy libxinerama1:i386 libxrandr2:i386
)

install_packages() {
  local missing=() p
  for p in "$@"; do
    if [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null) != ii* ]]; then
      missing+=("$p")
    fi
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "setup: installing ${missing[*]}"
  # Our Japanese locale does not exist yet; package scripts get a plain one.
  local apt=(env -u LOCPATH LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive apt-get -q)
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    vistrel_as_root dpkg --add-architecture i386
  fi
  vistrel_as_root "${apt[@]}" update
  vistrel_as_root "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

build_locale() {
  local dir="$LOCPATH/ja_JP.UTF-8"
  [[ -f $dir/LC_CTYPE ]] && return 0
  echo "setup: building ja_JP.UTF-8 into $LOCPATH"
  mkdir -p "$LOCPATH"
  # localedef checks the definition against the environment's locale; keep it neutral.
  env -u LOCPATH LANG=C localedef -i ja_JP -f UTF-8 "$dir"
  [[ -f $dir/LC_CTYPE ]]
}

check_desktop_size() {
  if [[ ! $VISTREL_DESKTOP =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    echo "setup: VISTREL_DESKTOP must look like 1024x768, not '$VISTREL_DESKTOP'" >&2
    exit 2
  fi
}

reg_add() { # key value data
  wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f </dev/null >/dev/null
}

# Reads a value back through Wine itself, so a name mangled on the way in shows
# up. Into a pipe, reg writes in the console code page: 932 in a Japanese locale.
reg_value() { # key value
  wine reg query "$1" /v "$2" </dev/null 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r' |
    awk -v name="$2" '{
      i = index($0, "    REG_SZ    ")
      if (i == 0) next
      n = substr($0, 1, i - 1); sub(/^ +/, "", n)
      if (n == name) { print substr($0, i + 14); exit }
    }'
}

set_and_check() { # key value data
  reg_add "$@"
  local got
  got="$(reg_value "$1" "$2")"
  if [[ $got != "$3" ]]; then
    echo "setup: $1\\$2 reads back as '$got', expected '$3'" >&2
    exit 1
  fi
}

replacements=(
  "ＭＳ Ｐゴシック=IPAPGothic"
  "MS PGothic=IPAPGothic"
  "MS UI Gothic=IPAPGothic"
  "ＭＳ ゴシック=IPAGothic"
  "MS Gothic=IPAGothic"
  "Times New Roman=Liberation Serif"
)

prefix_stamp="$WINEPREFIX/.vistrel-prefix"
desktop_stamp="$WINEPREFIX/.vistrel-desktop"

prepare_prefix() {
  local r
  echo "setup: preparing Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # No Mono or Gecko: their installers would stop wineboot with a dialog.
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
  # Debian's Wine loads no fonts from its own folder; without these, title-bar
  # buttons and Tahoma are missing.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -f /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  for r in "${replacements[@]}"; do
    set_and_check 'HKCU\Software\Wine\Fonts\Replacements' "${r%%=*}" "${r#*=}"
  done
}

apply_desktop() {
  echo "setup: virtual desktop $VISTREL_DESKTOP"
  # Inside a virtual desktop Wine draws the frames itself, and X and Win32 agree
  # on screen coordinates.
  set_and_check 'HKCU\Software\Wine\Explorer' Desktop Default
  set_and_check 'HKCU\Software\Wine\Explorer\Desktops' Default "$VISTREL_DESKTOP"
}

if [[ ${1:-} == --packages ]]; then
  install_packages "${build_packages[@]}"
  exit 0
fi
install_packages "${build_packages[@]}" "${run_packages[@]}"
build_locale
check_desktop_size

need_prefix=1
need_desktop=1
[[ -f $prefix_stamp && $(<"$prefix_stamp") == "$PREFIX_VERSION" ]] && need_prefix=
[[ -z $need_prefix && -f $desktop_stamp && $(<"$desktop_stamp") == "$VISTREL_DESKTOP" ]] && need_desktop=

if [[ -n $need_prefix || -n $need_desktop ]]; then
  rm -f "$prefix_stamp" "$desktop_stamp"
  # wineboot and reg want a display; the desktop itself is not needed here.
  vistrel_x_up
  VISTREL_WINE_UP=1 # so that vistrel_display_down ends the server too
  if [[ -n $need_prefix ]]; then prepare_prefix; fi
  apply_desktop
  # Ending the server writes the registry out to the prefix's .reg files.
  vistrel_display_down
  if ! grep -qF "\"Default\"=\"$VISTREL_DESKTOP\"" "$WINEPREFIX/user.reg"; then
    echo "setup: the desktop size did not reach $WINEPREFIX/user.reg" >&2
    exit 1
  fi
  echo "$PREFIX_VERSION" >"$prefix_stamp"
  echo "$VISTREL_DESKTOP" >"$desktop_stamp"
fi
