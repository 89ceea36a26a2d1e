# Sourced by the end-to-end scripts that run the program beside another program's window.
#   start_beside NEIGHBOUR EXE L T W H
#                                the other program over L,T (W x H), then ours above it; sets pid and
#                                npid, both ended on exit, their logs shown on a failure
#   exit_from_the_menu           the File menu's Exit, typed; sets fail=1 when the program stays
#   p ARGS...                    the probe ($probe) and what it prints
. "$(dirname "${BASH_SOURCE[0]}")/outline.sh"  # e2e_output_folder, on_exit_show_logs
start_beside() {
  local neighbour=$1 exe=$2
  wine "$neighbour" e2e.neighbour "$3" "$4" "$5" "$6" </dev/null >"$out/neighbour.log" 2>&1 &
  npid=$!
  pid=
  pids=$npid
  on_exit_show_logs "$out/neighbour.log" "$out/vistrel.log"
  timeout 30 xdotool search --sync --onlyvisible --name '^neighbour$' >/dev/null
  wine "$exe" </dev/null >"$out/vistrel.log" 2>&1 &
  pid=$!
  pids="$npid $pid"
  timeout 30 xdotool search --sync --onlyvisible --name '^Vistrel$' >/dev/null
  sleep 0.5
}

exit_from_the_menu() {
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key x
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "FAIL: still running after Exit"; fail=1; fi
}

p() { wine "$probe" "$@" </dev/null | tr -d '\r'; }
