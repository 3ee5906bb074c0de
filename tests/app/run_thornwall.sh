#!/usr/bin/env bash
# Whole runs of the program, as a user starts it.
#
#   run_thornwall.sh headless THORNWALL FRAME_CHECK
#     headless, without an options file (the defaults: full screen on the
#     headless 1920 x 1080 desktop) and with a windowed options file: five
#     frames, then the window is closed; exit code 0, the last frame blank
#     (the folder holds no content), the options file written at the end;
#     then windowed with the content beside it: the scene is drawn.
#   run_thornwall.sh xvfb THORNWALL FRAME_CHECK
#     in a real window on Xvfb (800 x 600 screen, white root): the window's
#     blank frame must cover the screen (xwd screenshot), the program must end
#     with code 0 on SIGTERM (the window system's quit request) and after a
#     set number of frames; with the content, the screen shows what the
#     program presented. Exits 77 (skipped) only when Xvfb cannot start.
#
# Every run has its own working folder, per-user folder and runtime folder.
set -uo pipefail

mode=${1:?mode}
thornwall=$(realpath "${2:?program}")
frame_check=$(realpath "${3:?frame_check}")

work=$(mktemp -d "${TMPDIR:-/tmp}/thornwall-run-XXXXXX")
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

windowed_options='[main]
musicVolume=64
soundsVolume=64
voiceVolume=64
fullScreen=false
highDetail=true
appHeight=600
appWidth=800
wideScreenSupport=true'

# A fresh folder to run in: prints its path.
new_run_folder() {
  local dir
  dir=$(mktemp -d "$work/run-XXXXXX")
  mkdir -p "$dir/runtime" "$dir/data"
  chmod 700 "$dir/runtime"
  echo "$dir"
}

# run_in DIR [-u NAME] [NAME=VALUE]... : runs the program in DIR (at most 60 s).
run_in() {
  local dir=$1
  shift
  (cd "$dir" && exec env "$@" XDG_RUNTIME_DIR="$dir/runtime" XDG_DATA_HOME="$dir/data" \
      XDG_STATE_HOME="$dir/state" SDL_AUDIODRIVER=dummy timeout 60 "$thornwall" 2>"$dir/stderr.log")
}

# The same in the background, the program itself taking the place of the
# shell (so that $! is its process id).
start_in() {
  local dir=$1
  shift
  (cd "$dir" && exec env "$@" XDG_RUNTIME_DIR="$dir/runtime" XDG_DATA_HOME="$dir/data" \
      XDG_STATE_HOME="$dir/state" SDL_AUDIODRIVER=dummy "$thornwall" 2>"$dir/stderr.log") &
}

# second_copy_in DIR FIRST [NAME=VALUE]...: starts another copy in DIR, in the
# runtime and state folders of the copy that runs in FIRST, in the background.
second_copy_in() {
  local dir=$1 first=$2
  shift 2
  (cd "$dir" && exec env "$@" XDG_RUNTIME_DIR="$first/runtime" XDG_DATA_HOME="$dir/data" \
      XDG_STATE_HOME="$first/state" SDL_AUDIODRIVER=dummy "$thornwall" 2>"$dir/stderr.log") &
}

# The other copy's log was left alone: still its own lines, not rotated.
check_log_kept() {  # FIRST
  local state=$1/state/Thornwall
  [[ ! -e "$state/debug.1.log" ]] || fail "the second copy rotated the running copy's log"
  grep -q "ACTIVE_EVENT" "$state/debug.log" || fail "the running copy's log lost its lines"
  grep -q "Intialization failed" "$state/debug.other.log" || fail "the second copy's log is not beside it"
}

# The children of a process, one a line.
children_of() { cat /proc/"$1"/task/*/children 2>/dev/null | tr ' ' '\n' | grep -v '^$'; }
# True when the process is gone (or only waits to be reaped).
gone() { [[ ! -e /proc/$1/status ]] || grep -q '^State:[[:space:]]*Z' /proc/"$1"/status 2>/dev/null; }

# The content the program reads: what the build put beside the program.
content_dir=$(dirname "$thornwall")
add_content() {  # DIR
  local sub
  for sub in cfg xml images sounds fonts levels splash movies; do
    [[ -d "$content_dir/$sub" ]] && cp -r "$content_dir/$sub" "$1/"
  done
  [[ -d "$1/xml" ]] || fail "no content beside the program in $content_dir"
}

# The run's debug log (in its per-user state folder).
debug_log() { echo "$1/state/Thornwall/debug.log"; }

show_log() {
  echo "--- stderr and debug log of the run in $1:" >&2
  tail -n 10 "$1/stderr.log" >&2
  tail -n 30 "$(debug_log "$1")" >&2
}

check_frame() {  # FILE W H COLOUR WHAT
  "$frame_check" "$1" "$2" "$3" "$4" || fail "$5"
}

if [[ "$mode" == headless ]]; then
  # The defaults: no options file at all.
  dir=$(new_run_folder)
  run_in "$dir" THORNWALL_HEADLESS=1 THORNWALL_EXIT_AFTER_FRAMES=5 THORNWALL_SAVE_FRAME="$dir/frame.png"
  rc=$?
  [[ $rc -eq 0 ]] || { show_log "$dir"; fail "headless run with the default options ended with code $rc"; }
  [[ -f "$dir/options.cfge" ]] || fail "the options were not written when the program quit"
  check_frame "$dir/frame.png" 1920 1080 000000 "the default (full-screen) frame is not blank"
  [[ ! -s "$dir/stderr.log" ]] || { show_log "$dir"; fail "the console was not quiet (see stderr above)"; }
  grep -q "RunControl - closing the main window after 5 frames" "$(debug_log "$dir")" ||
    fail "the debug output did not reach the log in the state folder"

  # Headless on the real clock, ended by SIGINT: paced like a window, it
  # quits as a window close does (the options written, code 0).
  dir=$(new_run_folder)
  printf '%s\n' "$windowed_options" >"$dir/options.cfg"
  start_in "$dir" THORNWALL_HEADLESS=1
  pid=$!
  for _ in $(seq 100); do
    sleep 0.1
    grep -q "ACTIVE_EVENT" "$(debug_log "$dir")" 2>/dev/null && break
  done
  # A second copy meanwhile: refused with one line on the terminal (the
  # box's text follows it there, headless), the running copy's log kept.
  second=$(new_run_folder)
  second_copy_in "$second" "$dir" THORNWALL_HEADLESS=1
  wait $!
  rc=$?
  [[ $rc -ne 0 ]] || fail "the second copy ended with code 0"
  [[ $(grep -c "already running" "$second/stderr.log") == 1 ]] ||
    { cat "$second/stderr.log" >&2; fail "the second copy did not say once that another copy runs"; }
  check_log_kept "$dir"
  kill -INT "$pid"
  wait "$pid"
  rc=$?
  [[ $rc -eq 0 ]] || { show_log "$dir"; fail "the headless run ended with code $rc after SIGINT"; }
  [[ -f "$dir/options.cfge" ]] || fail "the options were not written when SIGINT ended the run"

  # A display that is set but does not answer: one line on how to run without
  # one, and a code that is not 0 (not a run that shows nothing).
  dir=$(new_run_folder)
  printf '%s\n' "$windowed_options" >"$dir/options.cfg"
  run_in "$dir" -u THORNWALL_HEADLESS -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:55
  rc=$?
  [[ $rc -ne 0 && $rc -ne 124 ]] || { show_log "$dir"; fail "the run without a reachable display ended with code $rc"; }
  [[ $(wc -l <"$dir/stderr.log") == 1 ]] &&
    grep -q "No display could be opened (DISPLAY=:55).*THORNWALL_HEADLESS=1.*xvfb-run" "$dir/stderr.log" ||
    { show_log "$dir"; fail "the run without a reachable display did not say in one line how to run"; }

  # Windowed, 800 x 600.
  dir=$(new_run_folder)
  printf '%s\n' "$windowed_options" >"$dir/options.cfg"
  run_in "$dir" THORNWALL_HEADLESS=1 THORNWALL_EXIT_AFTER_FRAMES=5 THORNWALL_SAVE_FRAME="$dir/frame.png"
  rc=$?
  [[ $rc -eq 0 ]] || { show_log "$dir"; fail "headless windowed run ended with code $rc"; }
  check_frame "$dir/frame.png" 800 600 000000 "the windowed frame is not blank"
  grep -q "RunControl - closing the main window after 5 frames" "$(debug_log "$dir")" ||
    fail "the run did not end through the window's close message"

  # Windowed, with the content: the scene is drawn.
  dir=$(new_run_folder)
  printf '%s\n' "$windowed_options" >"$dir/options.cfg"
  add_content "$dir"
  run_in "$dir" THORNWALL_HEADLESS=1 THORNWALL_EXIT_AFTER_FRAMES=5 THORNWALL_SAVE_FRAME="$dir/frame.png"
  rc=$?
  [[ $rc -eq 0 ]] || { show_log "$dir"; fail "headless run with the content ended with code $rc"; }
  check_frame "$dir/frame.png" 800 600 varied "the run with the content drew nothing"
  echo "PASS: headless runs"
  exit 0
fi

[[ "$mode" == xvfb ]] || fail "unknown mode $mode"

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (package xvfb)"
  exit 77
fi
command -v xwd >/dev/null 2>&1 || fail "xwd is missing (package x11-apps)"

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 800x600x24 -wr -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  echo "SKIP: Xvfb could not start here:"
  tail -n 5 "$work/xvfb.log"
  exit 77
fi
display=":$(head -n 1 "$work/display")"
echo "Xvfb on display $display"

shot() { xwd -root -silent -display "$display" -out "$1"; }

# The screen before the program: white, so a black screen later is the window.
shot "$work/before.xwd" || fail "xwd cannot read the screen"
check_frame "$work/before.xwd" 800 600 FFFFFF "the empty Xvfb screen is not white"

# 1. A windowed run ended by SIGTERM (SDL turns it into the window system's
#    quit request, which closes the main window).
dir=$(new_run_folder)
printf '%s\n' "$windowed_options" >"$dir/options.cfg"
start_in "$dir" -u THORNWALL_HEADLESS DISPLAY="$display" THORNWALL_SAVE_FRAME="$dir/frame.png"
pid=$!
covered=no
for _ in $(seq 150); do
  sleep 0.2
  kill -0 "$pid" 2>/dev/null || break
  if shot "$dir/screen.xwd" && "$frame_check" "$dir/screen.xwd" 800 600 000000 >/dev/null 2>&1; then
    covered=yes
    break
  fi
done
if [[ $covered != yes ]]; then
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  show_log "$dir"
  [[ -f "$dir/screen.xwd" ]] && "$frame_check" "$dir/screen.xwd" 800 600 000000
  fail "the program's blank window never covered the Xvfb screen"
fi
grep -q "Window: no display could be opened" "$(debug_log "$dir")" && fail "the program fell back to headless"

# A second copy meanwhile: one line on the terminal, its box on the screen;
# a signal ends it and takes the box's window with it.
second=$(new_run_folder)
second_copy_in "$second" "$dir" -u THORNWALL_HEADLESS DISPLAY="$display"
second_pid=$!
box=""
for _ in $(seq 100); do
  sleep 0.2
  kill -0 "$second_pid" 2>/dev/null || break
  # SDL's box runs in a child process; it is up once the screen shows it.
  box=$(children_of "$second_pid" | head -n 1)
  [[ -n $box ]] && shot "$second/screen.xwd" &&
    ! "$frame_check" "$second/screen.xwd" 800 600 000000 >/dev/null 2>&1 && break
  box=""
done
[[ -n $box ]] || { cat "$second/stderr.log" >&2; fail "the second copy's box never showed"; }
[[ $(grep -c "already running" "$second/stderr.log") == 1 ]] ||
  { cat "$second/stderr.log" >&2; fail "the second copy did not say once that another copy runs"; }
kill -TERM "$second_pid"
wait "$second_pid"
rc=$?
[[ $rc -eq 0 ]] || fail "the second copy ended with code $rc on SIGTERM while its box was up"
box_gone=no
for _ in $(seq 50); do
  if gone "$box" && shot "$second/after.xwd" &&
    "$frame_check" "$second/after.xwd" 800 600 000000 >/dev/null 2>&1; then
    box_gone=yes
    break
  fi
  sleep 0.1
done
[[ $box_gone == yes ]] || { kill -KILL "$box" 2>/dev/null; fail "the message box outlived the second copy"; }
check_log_kept "$dir"

kill -TERM "$pid"
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || { show_log "$dir"; fail "the windowed run ended with code $rc after SIGTERM"; }
check_frame "$dir/frame.png" 800 600 000000 "the windowed run's last frame is not blank"
[[ -f "$dir/options.cfge" ]] || fail "the options were not written when the program quit"

# 2. A run ended after a set number of frames through the window's close message.
dir=$(new_run_folder)
printf '%s\n' "$windowed_options" >"$dir/options.cfg"
run_in "$dir" -u THORNWALL_HEADLESS DISPLAY="$display" THORNWALL_EXIT_AFTER_FRAMES=20 \
  THORNWALL_SAVE_FRAME="$dir/frame.png"
rc=$?
[[ $rc -eq 0 ]] || { show_log "$dir"; fail "the run with THORNWALL_EXIT_AFTER_FRAMES ended with code $rc"; }
check_frame "$dir/frame.png" 800 600 000000 "the last frame of the counted run is not blank"

# 3. With the content: the window shows exactly what the program presented
#    (up to the pointer's pixels).
dir=$(new_run_folder)
printf '%s\n' "$windowed_options" >"$dir/options.cfg"
add_content "$dir"
start_in "$dir" -u THORNWALL_HEADLESS DISPLAY="$display" THORNWALL_SAVE_FRAME="$dir/frame.png"
pid=$!
drawn=no
for _ in $(seq 150); do
  sleep 0.2
  kill -0 "$pid" 2>/dev/null || break
  if shot "$dir/screen.xwd" && ! "$frame_check" "$dir/screen.xwd" 800 600 FFFFFF >/dev/null 2>&1; then
    drawn=yes
    break
  fi
done
# The loading screen gives way to the main menu once the loading thread has
# read the data (the sounds take a moment): wait until the screen stands
# still (up to 45 s: a loaded machine or a sanitized build loads slowly),
# then let a few more frames reach it.
shot "$dir/settled.xwd"
for _ in $(seq 90); do
  sleep 0.5
  shot "$dir/screen.xwd" || break
  "$frame_check" "$dir/screen.xwd" 800 600 "same:$dir/settled.xwd" >/dev/null 2>&1 && break
  mv "$dir/screen.xwd" "$dir/settled.xwd"
done
sleep 1
shot "$dir/screen.xwd"
kill -TERM "$pid"
wait "$pid"
rc=$?
if [[ $drawn != yes || $rc -ne 0 ]]; then
  show_log "$dir"
  fail "the run with the content never reached the screen or ended with code $rc"
fi
check_frame "$dir/frame.png" 800 600 varied "the run with the content drew nothing"
check_frame "$dir/screen.xwd" 800 600 "same:$dir/frame.png" "the window does not show the presented frame"

# The program's window is gone again.
shot "$work/after.xwd" && check_frame "$work/after.xwd" 800 600 FFFFFF "the window stayed on the screen"
echo "PASS: real-window runs on Xvfb"
exit 0
