#!/usr/bin/env bash
# The cost of presenting, side by side with an earlier revision's present
# path (by default the last one before frame pacing and the cheap present):
#   - CPU time per 600 frames of the idle demo in an 800 x 600 window on Xvfb
#     (the program, the X server, and the share of one core over those
#     frames): a 660-frame run less a 60-frame run, so that start-up does not
#     count;
#   - the headless frame time at 1920 x 1080 (the default full screen of the
#     headless desktop): CPU time of a 660-frame run less a 60-frame run,
#     over 600, so that start-up does not count. The best of two tries.
#
#   tools/measure_present.sh [BASE_REVISION]
#
# Needs a built build/ (./play.sh or cmake --build build) and xvfb. The base
# revision is built once in build/present-base-<revision>/ and kept there.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base_rev=${1:-1f3dd90}
current="$top/build/thornwall"
[[ -x "$current" ]] || { echo "build/thornwall is missing: build first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (package xvfb)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/thornwall-measure-XXXXXX")
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The base revision's program, built once under build/ and kept.
base_dir="$top/build/present-base-$base_rev"
baseline="$base_dir/build/thornwall"
if [[ ! -x "$baseline" ]]; then
  echo "Building the base revision $base_rev in $base_dir ..." >&2
  rm -rf "$base_dir"
  mkdir -p "$base_dir/src"
  git -C "$top" archive "$base_rev" | tar -x -C "$base_dir/src"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$base_dir/src" -B "$base_dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    >"$base_dir/build.log" 2>&1
  cmake --build "$base_dir/build" --target thornwall -j "${JOBS:-6}" >>"$base_dir/build.log" 2>&1 ||
    { tail -n 20 "$base_dir/build.log" >&2; exit 1; }
fi

# A fresh folder with the content of the program's build: prints its path.
run_folder() {  # PROGRAM
  local dir
  dir=$(mktemp -d "$work/run-XXXXXX")
  mkdir -p "$dir/runtime" "$dir/data" "$dir/state"
  chmod 700 "$dir/runtime"
  local sub
  for sub in xml images sounds fonts; do
    [[ -d "$(dirname "$1")/$sub" ]] && cp -r "$(dirname "$1")/$sub" "$dir/"
  done
  echo "$dir"
}

# CPU seconds (user + system) of one run: run PROGRAM FRAMES [NAME=VALUE]...
cpu_of_run() {
  local program=$1 frames=$2 dir me=$BASHPID
  shift 2
  dir=$(run_folder "$program")
  local start end
  start=$(awk '{print $14 + $15 + $16 + $17}' /proc/$me/stat)
  ( cd "$dir" && exec env "$@" XDG_RUNTIME_DIR="$dir/runtime" XDG_DATA_HOME="$dir/data" \
      XDG_STATE_HOME="$dir/state" SDL_AUDIODRIVER=dummy THORNWALL_EXIT_AFTER_FRAMES="$frames" \
      "$program" >/dev/null 2>&1 ) || echo "note: $program ended with code $?" >&2
  # The children's times, in clock ticks.
  end=$(awk '{print $14 + $15 + $16 + $17}' /proc/$me/stat)
  awk -v a="$start" -v b="$end" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", (b - a) / hz }'
}

headless_frame_ms() {  # PROGRAM: best of two
  local best="" short long ms
  for _ in 1 2; do
    short=$(cpu_of_run "$1" 60 THORNWALL_HEADLESS=1)
    long=$(cpu_of_run "$1" 660 THORNWALL_HEADLESS=1)
    ms=$(awk -v s="$short" -v l="$long" 'BEGIN { printf "%.2f", (l - s) * 1000 / 600 }')
    if [[ -z "$best" ]] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
  done
  echo "$best"
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$work/display")"

xvfb_ticks() { awk '{print $14 + $15}' "/proc/$xvfb_pid/stat"; }

# Prints: program-CPU-s x-server-CPU-s wall-s of one windowed run.
window_run() {  # PROGRAM FRAMES
  local dir t0 x0 x1 cpu t1
  dir=$(run_folder "$1")
  printf '[main]\nfullScreen=false\nappWidth=800\nappHeight=600\n' >"$dir/options.cfg"
  x0=$(xvfb_ticks)
  t0=$(date +%s.%N)
  cpu=$(cpu_of_run "$1" "$2" -u THORNWALL_HEADLESS DISPLAY="$display")
  t1=$(date +%s.%N)
  x1=$(xvfb_ticks)
  awk -v c="$cpu" -v a="$x0" -v b="$x1" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.2f %.2f %.2f\n", c, (b - a) / hz, t1 - t0 }'
}

# 600 frames of the idle window: a 660-frame run less a 60-frame run (start-up
# and content loading do not count). Prints program-CPU-s x-server-CPU-s wall-s.
window_600() {  # PROGRAM
  local c1 x1 w1 c2 x2 w2
  read -r c1 x1 w1 < <(window_run "$1" 60)
  read -r c2 x2 w2 < <(window_run "$1" 660)
  awk -v c1="$c1" -v x1="$x1" -v w1="$w1" -v c2="$c2" -v x2="$x2" -v w2="$w2" \
    'BEGIN { printf "%.2f %.2f %.2f\n", c2 - c1, x2 - x1, w2 - w1 }'
}

echo "Measuring (about a minute) ..." >&2
read -r base_cpu base_x base_wall < <(window_600 "$baseline")
read -r cur_cpu cur_x cur_wall < <(window_600 "$current")
base_ms=$(headless_frame_ms "$baseline")
cur_ms=$(headless_frame_ms "$current")

share() { awk -v c="$1" -v x="$2" -v w="$3" 'BEGIN { printf "%.2f", (c + x) / w }'; }
printf '%-52s %14s %14s\n' "" "base $base_rev" "this build"
printf '%-52s %14s %14s\n' "window on Xvfb, 600 frames: program CPU s" "$base_cpu" "$cur_cpu"
printf '%-52s %14s %14s\n' "window on Xvfb, 600 frames: X server CPU s" "$base_x" "$cur_x"
printf '%-52s %14s %14s\n' "window on Xvfb, 600 frames: wall s" "$base_wall" "$cur_wall"
printf '%-52s %14s %14s\n' "window on Xvfb: cores used (program + X server)" \
  "$(share "$base_cpu" "$base_x" "$base_wall")" "$(share "$cur_cpu" "$cur_x" "$cur_wall")"
printf '%-52s %14s %14s\n' "headless 1920 x 1080: CPU ms per frame" "$base_ms" "$cur_ms"
