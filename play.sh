#!/usr/bin/env bash
# Installs what is missing, builds, generates the content and starts the game
# in a window (build/ is its working folder).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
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
