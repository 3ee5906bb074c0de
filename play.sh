#!/usr/bin/env bash
# Installs what is missing, builds, generates the content and starts the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
if [[ -x build/thornwall ]]; then
  cd build && exec ./thornwall "$@"
fi
echo "Built. The game's window and main loop are not written yet, so there is nothing to start."
