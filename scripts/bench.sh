#!/usr/bin/env bash
# Builds Vistrel and prints one table of its speed and memory, each figure beside a baseline timed
# in the same run, on Wine desktops of 1920x1080 and 3840x2160, and the capture on the desktop of
# three monitors the tests use (VISTREL_MONITORS in scripts/env.sh).
#   VISTREL_BENCH_SIZES  desktops to run (default "1920x1080 3840x2160 monitors")
#   VISTREL_BENCH_RUNS   runs of each whole process (default 9); the table shows medians
#   VISTREL_BENCH_MONITOR_RUNS  scripted whole runs on the several monitors, for memory (default 3)
#   VISTREL_NO_BUILD     set to use what build/ holds
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
read -r -a sizes <<<"${VISTREL_BENCH_SIZES:-1920x1080 3840x2160 monitors}"
runs="${VISTREL_BENCH_RUNS:-9}"
# The scripted run on several monitors writes a picture of the whole virtual screen each time.
monitor_runs="${VISTREL_BENCH_MONITOR_RUNS:-3}"

[[ -n ${VISTREL_NO_BUILD:-} ]] || scripts/build.sh -DVISTREL_BENCH=ON vistrel vistrel_bench vistrel_scripted minimal_window >/dev/null
[[ -f build/vistrel.exe ]] || { echo "bench: build/vistrel.exe not found" >&2; exit 1; }
for exe in vistrel_bench vistrel_scripted minimal_window; do
  [[ -f build/bench/$exe.exe ]] || { echo "bench: build/bench/$exe.exe not found" >&2; exit 1; }
done

scripts/setup.sh >/dev/null
work="$(mktemp -d "${TMPDIR:-/tmp}/vistrel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
rows="$work/rows"
: >"$rows"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# Seconds since some fixed point, to the microsecond, without starting a process.
now() { echo "${EPOCHREALTIME/[.,]/}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] / 1e6 }'; }
# The moment a program's report says its window stood shown, in microseconds like now().
shown_at() { awk '$1 == "shown_at_us" { print $2 }' "$1" | tr -d '\r'; }
row() { printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$rows"; }

# One desktop size, in a shell of its own: its own X screen of exactly that size, Wine in a prefix
# of its own with a desktop of that size, and everything timed there.
measure() (
  local size=$1 first=$2
  export VISTREL_DESKTOP="$size" VISTREL_XVFB_SCREEN="${size}x24"
  . scripts/env.sh
  vistrel_display_up private

  # In process: without arguments every benchmark, after that only the ones the size changes.
  local cases=()
  [[ $first == 1 ]] || cases=(Capture)
  wine build/bench/vistrel_bench.exe "${cases[@]}" </dev/null | tr -d '\r' | awk -v s="$size" -F'\t' \
    '$1 == "row" { $1 = s; print; next } { print "bench: " $0 > "/dev/stderr" }' OFS='\t' >>"$rows"
  # The saves above leave the disk writing for seconds after; whole processes timed meanwhile would
  # start at its pace.
  sync

  # Whole processes, in turns: ImageMagick's import and xwd reading the same X screen, our program
  # started, captured, saved and ended by a scripted user, and start to first window beside the
  # smallest window program.
  local dir="$work/$size" winDir t0
  mkdir -p "$dir"
  winDir="Z:${dir//\//\\}"
  local -a import xwd ours minimal shown minimalAt shownAt peaks idles
  for ((i = 0; i < runs; i++)); do
    rm -f "$dir"/*.bmp "$dir"/*.xwd
    t0=$(now); import -window root "$dir/import.bmp"; import+=($(($(now) - t0)))
    t0=$(now); xwd -root -out "$dir/root.xwd"; xwd+=($(($(now) - t0)))
    t0=$(now); wine build/bench/vistrel_scripted.exe capture-save "$winDir\\ours.bmp" "$winDir\\memory.txt" \
      </dev/null 2>>"$dir/wine.log"
    ours+=($(($(now) - t0)))
    peaks+=($(awk '$1 == "peak_working_set" { print $2 }' "$dir/memory.txt" | tr -d '\r'))
    # Start is timed to the moment the window stood shown and painted, which each program notes
    # (on the clock of now()) and reports as it ends; the whole process, exit included, beside it.
    t0=$(now); wine build/bench/minimal_window.exe "$winDir\\minimal.txt" </dev/null 2>>"$dir/wine.log"
    minimal+=($(($(now) - t0)))
    minimalAt+=($(($(shown_at "$dir/minimal.txt") - t0)))
    t0=$(now); wine build/bench/vistrel_scripted.exe shown "$winDir\\shown.txt" </dev/null 2>>"$dir/wine.log"
    shown+=($(($(now) - t0)))
    shownAt+=($(($(shown_at "$dir/shown.txt") - t0)))
    idles+=($(awk '$1 == "peak_working_set" { print $2 }' "$dir/shown.txt" | tr -d '\r'))
  done
  local w=${size%x*} h=${size#*x}
  # The program file as it ships, beside the megabyte it should stay under.
  [[ $first != 1 ]] || row "$size" file-size "program file, vistrel.exe" "$(stat -c %s build/vistrel.exe)" "1 MB" 1000000 1 MB
  local expect=$((54 + (w * 3 + 3) / 4 * 4 * h))
  if [[ $(stat -c %s "$dir/ours.bmp" 2>/dev/null || echo 0) != "$expect" ]]; then
    echo "bench: the scripted save at $size did not write a $expect-byte BMP" >&2
  fi
  row "$size" import "import -window root, BMP (whole process)" "$(printf '%s\n' "${import[@]}" | median)" "" 0 0 ms
  row "$size" xwd "xwd -root (whole process)" "$(printf '%s\n' "${xwd[@]}" | median)" "" 0 0 ms
  row "$size" capture-save-whole "ours, whole process: start, capture, save, exit" \
    "$(printf '%s\n' "${ours[@]}" | median)" "" 0 0 ms
  row "$size" start "start to main window shown and painted" "$(printf '%s\n' "${shownAt[@]}" | median)" \
    "minimal Win32 program showing one window" "$(printf '%s\n' "${minimalAt[@]}" | median)" 1.3 ms
  row "$size" start-whole "  start, shown, exit (whole process)" "$(printf '%s\n' "${shown[@]}" | median)" \
    "the same minimal program" "$(printf '%s\n' "${minimal[@]}" | median)" 0 ms
  # Peak working set, as the system counts it, Wine's own share included; that of the program only
  # shown tells that share apart from what the capture and save add.
  memory_rows "$size" $((w * h * 4)) "${peaks[@]}" -- "${idles[@]}"
)

# Medians of a list of whole numbers, whole.
median_int() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The peak working set after capture + save beside one image of `bytes`, and what it holds above the
# program only shown: rows memory and memory-added of `size`, from the runs' report files.
memory_rows() { # size bytes peaks... -- idles...
  local size=$1 image=$2 peak idle
  shift 2
  local -a peaks=() idles=()
  while [[ $1 != -- ]]; do peaks+=("$1"); shift; done
  shift
  idles=("$@")
  # Medians of the runs, as for the times: one run's peak moves by a few hundred kB from the next.
  peak=$(printf '%s\n' "${peaks[@]}" | median_int)
  idle=$(printf '%s\n' "${idles[@]}" | median_int)
  row "$size" memory "peak memory after capture + save (working set)" "${peak:-0}" \
    "one 32-bit screen image" "$image" "$(awk -v i="$image" 'BEGIN { printf "%.3f", (1.5 * i + 20e6) / i }')" MB
  row "$size" memory-added "  of that, above the program only shown" "$(( ${peak:-0} - ${idle:-0} ))" \
    "one 32-bit screen image" "$image" 3.1 MB
}

# The desktop of several monitors: the capture, whose copy spans them all, in its own column, and the
# memory of the scripted whole run there.
measure_monitors() (
  . scripts/env.sh
  vistrel_monitors_up
  wine build/bench/vistrel_bench.exe Capture </dev/null 2>>"$work/monitors-wine.log" | tr -d '\r' | awk -F'\t' \
    '$1 == "row" && $2 ~ /^capture(-floor|-windowing|-unpainted)?$/ { $1 = "monitors"; print; next }
     $1 != "row" { print "bench: " $0 > "/dev/stderr" }' OFS='\t' >>"$rows"
  local dir="$work/monitors" winDir i
  mkdir -p "$dir"
  winDir="Z:${dir//\//\\}"
  local -a peaks idles
  for ((i = 0; i < monitor_runs; i++)); do
    rm -f "$dir"/*.bmp
    wine build/bench/vistrel_scripted.exe capture-save "$winDir\\ours.bmp" "$winDir\\memory.txt" \
      </dev/null 2>>"$dir/wine.log"
    peaks+=($(awk '$1 == "peak_working_set" { print $2 }' "$dir/memory.txt" | tr -d '\r'))
    wine build/bench/vistrel_scripted.exe shown "$winDir\\shown.txt" </dev/null 2>>"$dir/wine.log"
    idles+=($(awk '$1 == "peak_working_set" { print $2 }' "$dir/shown.txt" | tr -d '\r'))
  done
  rm -f "$dir"/*.bmp
  memory_rows monitors "$(virtual_screen_bytes)" "${peaks[@]}" -- "${idles[@]}"
)

# The bytes of one 32-bit image of the virtual screen of VISTREL_MONITORS.
virtual_screen_bytes() {
  (. scripts/env.sh; for m in $VISTREL_MONITORS; do echo "$m"; done) | awk -F'[x+-]' '
    { split($0, a, /[x]/); w = a[1]; rest = a[2]; match(rest, /^[0-9]+/); h = substr(rest, 1, RLENGTH);
      pos = substr(rest, RLENGTH + 1); match(pos, /^[+-][0-9]+/); x = substr(pos, 1, RLENGTH) + 0;
      y = substr(pos, RLENGTH + 1) + 0;
      if (NR == 1 || x < l) l = x; if (NR == 1 || y < t) t = y;
      if (NR == 1 || x + w > r) r = x + w; if (NR == 1 || y + h > b) b = y + h }
    END { printf "%d\n", (r - l) * (b - t) * 4 }'
}

first=1
for size in "${sizes[@]}"; do
  if [[ $size == monitors ]]; then
    measure_monitors
    continue
  fi
  measure "$size" "$first"
  first=0
done

monitors_label="$(. scripts/env.sh; echo "$VISTREL_MONITORS")"
python3 - "$rows" "${sizes[@]}" <<'PY'
import sys
rows, sizes = sys.argv[1], sys.argv[2:]
data = {}
for line in open(rows, encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if len(f) != 8:
        continue
    size, key, what, ours, bwhat, base, target, unit = f
    data[(size, key)] = (what, float(ours), bwhat, float(base), float(target), unit)

def show(v, unit):
    if unit == "us":
        return "%.0f us" % (v * 1e6)
    if unit == "MB":
        return "%.1f MB" % (v / 1e6)
    return "%.1f ms" % (v * 1e3)

# Rows whose baselines are other tools' runs of the same size.
table = []
def add(key, what, bwhat, base_key=None, target=None):
    cells = []
    for s in sizes:
        d = data.get((s, key))
        if d is None:
            cells.append(None)
            continue
        ours, base, unit = d[1], d[3], d[5]
        t = d[4]
        if base_key:
            b = data.get((s, base_key))
            base, t = (b[1] if b else 0), target
        cells.append((ours, base, unit, t))
        what = what or d[0]
        bwhat = bwhat or d[2]
    if any(cells):
        table.append((what, bwhat, cells))

add("capture", None, None)
add("capture-floor", None, None)
add("capture-windowing", None, None)
add("capture-unpainted", None, None)
add("capture-save-inproc", None, "import -window root, BMP (whole process)", "import", 0.5)
add("capture-save-inproc", None, "xwd -root (whole process)", "xwd", 1.0)
add("capture-saveas-inproc", None, "import -window root, BMP (whole process)", "import", 0.5)
add("saveas-dialog", None, None)
add("capture-save-whole", None, "import -window root, BMP (whole process)", "import", 0.5)
add("capture-save-whole", None, "xwd -root (whole process)", "xwd", 1.0)
add("start", None, None)
add("start-whole", None, None)
for key in ("drag", "drag-draw", "save-new", "save-replace", "memory", "memory-added", "file-size"):
    add(key, None, None)

head = "| measure | baseline (same run) |"
rule = "|---|---|"
for s in sizes:
    head += " %s ours | baseline | ratio |" % ("3 monitors" if s == "monitors" else s)
    rule += "---:|---:|---:|"
print(head + " target |")
print(rule + "---:|")
for what, bwhat, cells in table:
    line = "| %s | %s |" % (what, bwhat)
    target = ""
    for c in cells:
        if c is None:
            line += " - | - | - |"
            continue
        ours, base, unit, t = c
        ratio = ours / base if base else 0
        line += " %s | %s | %.2f |" % (show(ours, unit), show(base, unit), ratio)
        target = "<= %.2f" % t if t else target
    print(line + " %s |" % target)
PY
echo
echo "Medians: in process 31 runs each for capture, 21 for save, 9 for capture + save, 3 rounds of drags, whole processes $runs runs each, in turns with their baselines (the memory rows too: medians of those runs' peaks)."
echo "In process rows time our code inside one running program; import and xwd are always whole processes."
if [[ " ${sizes[*]} " == *" monitors "* ]]; then
  echo "3 monitors: Xorg's dummy driver with Xinerama, Wine without its virtual desktop; monitors $monitors_label"
  echo "(WIDTHxHEIGHT+LEFT+TOP, the primary first); the bare copy is one BitBlt of the whole virtual screen; its memory"
  echo "rows are medians of $monitor_runs scripted runs (VISTREL_BENCH_MONITOR_RUNS)."
fi
echo "Our whole-process rows run the program's own start-up and forms, driven by a scripted user through its menu"
echo "commands and Save-As dialog (build/bench/vistrel_scripted.exe), from the command line of this script to exit."
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; $(wine --version 2>/dev/null); $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Load average before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)"
