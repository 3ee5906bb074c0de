#!/usr/bin/env bash
# Installs what is missing, builds the program and its content when they are
# out of date (quietly) and starts the game in a window (build/ is its working
# folder). Quit with the window's close box, Alt+F4, or Ctrl+C in this terminal.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh --program
if [[ -x build/thornwall ]]; then
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${THORNWALL_HEADLESS:-}" != 1 ]]; then
    cat <<'MSG'
No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game cannot open its window.
To run it headless for a number of frames and keep the last frame (written to build/frame.png):
  THORNWALL_HEADLESS=1 THORNWALL_EXIT_AFTER_FRAMES=300 THORNWALL_SAVE_FRAME=frame.png ./play.sh
Or in a virtual X display:
  xvfb-run -s "-screen 0 1024x768x24" ./play.sh
MSG
    exit 1
  fi
  cd build && exec ./thornwall "$@"
fi
echo "The build did not produce build/thornwall, so there is nothing to start." >&2
exit 1
