#!/usr/bin/env bash
# Checks the layering, installs what is missing, builds with warnings as
# errors, then runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# Warnings are errors here (and in CI); the includes keep to the layering.
THORNWALL_WERROR=ON bash tools/setup.sh
python3 tools/check_layers.py
# JOBS=N limits the tests run at once as it limits the build's jobs.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
cd build
THORNWALL_HEADLESS=1 ctest --output-on-failure -j "$jobs"
