#!/usr/bin/env bash
# Shared set-up for play.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds the project in build/.
#
#   tools/setup.sh            configure and build everything (the build's output shown)
#   tools/setup.sh --program  only the program and its content, quietly: nothing
#                             is printed when the build is up to date, a note when
#                             building takes a while, the build's output when it fails
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
program_only=no
[[ "${1:-}" == --program ]] && program_only=yes

# One query for every listed package: those not installed are missing.
mapfile -t wanted < <(grep -v -e '^[[:space:]]*$' -e '^[[:space:]]*#' tools/packages.txt)
missing=()
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null | awk '/install ok installed/ {print $1}')
for pkg in "${wanted[@]}"; do
  grep -qx -- "$pkg" <<<"$installed" || missing+=("$pkg")
done

if (( ${#missing[@]} > 0 )); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
      echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 4)
# THORNWALL_WERROR=ON (as test.sh sets it) makes every compiler warning an error.
if [[ $program_only == no || ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DTHORNWALL_WERROR="${THORNWALL_WERROR:-OFF}"
fi
if [[ $program_only == no ]]; then
  cmake --build build -j "$jobs"
  exit 0
fi

# The program only (the build re-runs cmake itself when a CMakeLists.txt changed).
log=build/play-build.log
cmake --build build --target thornwall -j "$jobs" >"$log" 2>&1 &
build_pid=$!
for _ in $(seq 20); do
  kill -0 "$build_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$build_pid" 2>/dev/null && echo "Bringing the build up to date (its output goes to $log) ..."
if ! wait "$build_pid"; then
  cat "$log" >&2
  echo "The build failed." >&2
  exit 1
fi
