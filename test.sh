#!/usr/bin/env bash
# Installs what is missing, builds, then runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cd build
THORNWALL_HEADLESS=1 ctest --output-on-failure -j "$jobs"
