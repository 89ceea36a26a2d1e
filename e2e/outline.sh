# Sourced by the end-to-end scripts, which share these helpers.
#
# A drag over the display picture with the X mouse, inside the viewport, which starts a few pixels
# in: a box from (10, 12) to (60, 40), a screenshot of it, and the check that the box left a dotted
# outline and nothing inside it. Sets fail=1 when not.
#   drag_leaves_an_outline PROBE SCREENSHOT
drag_leaves_an_outline() {
  local probe=$1 shot=$2 ox oy step dark perimeter inside
  read -r ox oy < <(wine "$probe" where | tr -d '\r')
  echo "display at $ox,$oy"
  xdotool mousemove --sync $((ox + 10)) $((oy + 12)) mousedown 1
  for step in 20 30 40 50 60; do xdotool mousemove --sync $((ox + step)) $((oy + 12 + (step - 10) * 28 / 50)); done
  # The last step is at (60, 40), where the button goes up. (A --sync move to where the pointer
  # already is waits for a motion that never comes, and xdotool gives up only after 15 s.)
  xdotool mouseup 1
  sleep 0.5
  import -window root "$shot"
  read -r dark perimeter inside < <(wine "$probe" outline 10 12 60 40 | tr -d '\r')
  echo "outline: $dark of $perimeter pixels dark, $inside inside"
  # Dotted: part of the outline, not all of it, and nothing inside.
  (( dark > perimeter / 3 && dark < perimeter * 2 / 3 + 2 )) || { echo "FAIL: outline not dotted"; fail=1; }
  (( inside == 0 )) || { echo "FAIL: pixels inside the outline changed"; fail=1; }
}

# On the way out, ends the programs started (their process ids in `pids`) and waits, up to 5 s,
# until they are gone, so that the next test on this desktop never meets a window still closing;
# when the script failed or stopped early (set -e), prints what they said into the given logs, so
# that a failure shows why.
#   on_exit_show_logs LOG...
on_exit_show_logs() {
  _e2e_logs=("$@")
  trap '_e2e_rc=$?; kill ${pids:-} 2>/dev/null || true
    for _e2e_i in $(seq 50); do
      _e2e_alive=0  # a child that has ended stays a zombie until reaped: not alive
      for _e2e_p in ${pids:-}; do [[ $(ps -o stat= -p "$_e2e_p" 2>/dev/null) == [^Z]* ]] && _e2e_alive=1; done
      ((_e2e_alive)) || break
      sleep 0.1
    done
    if ((_e2e_rc != 0)); then
      for _e2e_log in "${_e2e_logs[@]}"; do echo "----- $_e2e_log:"; cat "$_e2e_log" 2>/dev/null || true; done
    fi' EXIT
}

# Sets out, the folder for this run (DEFAULT, or under scripts/test.sh the same name in the pass's
# own folder: the two DPI passes run at once), empties it and goes there. A test that takes no
# desktop of its pass finds the pass's folder beside the pass's desktops.
#   e2e_output_folder DEFAULT
e2e_output_folder() {
  out=$1
  if [[ -n ${VISTREL_TEST_OUTPUT:-} ]]; then
    out="$VISTREL_TEST_OUTPUT/${out##*/}"
  elif [[ -n ${VISTREL_DESKTOPS:-} ]]; then
    out="${VISTREL_DESKTOPS%/*}/${out##*/}"
  fi
  rm -rf "$out"
  mkdir -p "$out"
  cd "$out"
}
