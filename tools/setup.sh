#!/usr/bin/env bash
# Shared set-up for play.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds the project in build/.
#
#   tools/setup.sh            configure and build everything (the build's output shown)
#   tools/setup.sh --program  only the program and its content, quietly: nothing
#                             is printed when the build is up to date, a note when
#                             configuring or building takes a while, the output
#                             (in build/play-build.log) when it fails
#
# JOBS=N limits the build to N jobs (CMake's own CMAKE_BUILD_PARALLEL_LEVEL
# does too); by default the build uses every processor.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
program_only=no
[[ "${1:-}" == --program ]] && program_only=yes

say() { printf '%s\n' "$*"; }
fail() {
  printf '%s\n' "$@" >&2
  exit 1
}

# ---------------------------------------------------------------- packages

mapfile -t wanted < <(grep -v -e '^[[:space:]]*$' -e '^[[:space:]]*#' tools/packages.txt | tr -d '[:blank:]')

# Prints the listed packages that are not installed, one a line. dpkg-query
# answers every package it knows and exits 1 when some are unknown (never
# installed): only its answers count, not its status.
missing_packages() {
  local answers pkg state
  answers=$(dpkg-query -W -f='${Package} ${Status}\n' -- "${wanted[@]}" 2>/dev/null || true)
  local -A installed=()
  while read -r pkg state; do
    [[ ${state##* } == installed ]] && installed[$pkg]=1
  done <<<"$answers"
  for pkg in "${wanted[@]}"; do
    [[ -n ${installed[$pkg]:-} ]] || printf '%s\n' "$pkg"
  done
}

# Runs apt-get as given (through the command in as_root); while another apt or
# dpkg holds the package lock, waits for it (at most lock_wait seconds) and
# tries again. apt-get's output is shown as it comes, its complaints after
# each try (not those about the lock while it waits).
lock_wait=${THORNWALL_APT_LOCK_WAIT:-300}
lock_retry=${THORNWALL_APT_LOCK_RETRY:-5}
apt_errors=""
run_apt() {
  local waited=0 status
  while :; do
    status=0
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$apt_errors" || status=$?
    if (( status == 0 )); then
      cat "$apt_errors" >&2
      return 0
    fi
    if ! grep -q -i -e 'could not get lock' -e 'unable to acquire the dpkg frontend lock' -e 'unable to lock' \
      "$apt_errors"; then
      cat "$apt_errors" >&2
      return "$status"
    fi
    if (( waited >= lock_wait )); then
      cat "$apt_errors" >&2
      say "Another apt or dpkg still holds the package lock after ${lock_wait} s of waiting; giving up." >&2
      return "$status"
    fi
    (( waited == 0 )) &&
      say "Another apt or dpkg holds the package lock: waiting for it to finish (at most $(( (lock_wait + 59) / 60 )) minutes) ..."
    sleep "$lock_retry"
    waited=$(( waited + lock_retry ))
  done
}

install_packages() {
  local -a missing=("$@")
  local list="${missing[*]}"
  local noun=packages
  (( ${#missing[@]} == 1 )) && noun=package
  as_root=()
  local how=""
  apt_errors=$(mktemp "${TMPDIR:-/tmp}/thornwall-setup-XXXXXX")
  trap 'rm -f "$apt_errors"' EXIT
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      fail "Thornwall needs these Debian $noun, which are not installed: $list" \
        "Installing them needs root, and there is neither root nor sudo here. As root, run:" \
        "  su -c 'apt-get update && apt-get install -y $list'" \
        "then start this script again."
    fi
    as_root=(sudo)
    how=" (with sudo)"
  fi
  say "Installing the ${#missing[@]} missing Debian $noun$how: $list"
  run_apt -q update ||
    fail "apt-get update failed (see above), so the missing $noun could not be installed: $list" \
      "Install them by hand (apt-get install $list), then start this script again."
  run_apt -q install -y -- "${missing[@]}" ||
    fail "apt-get could not install the missing $noun (see above): $list" \
      "Nothing was built. Install them by hand (apt-get install $list), then start this script again."
  local still
  still=$(missing_packages | tr '\n' ' ')
  [[ -z "${still// /}" ]] ||
    fail "apt-get ended without error, but these packages are still not installed: ${still% }" \
      "Nothing was built. Install them by hand, then start this script again."
  say "Installed: $list"
}

if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not Debian: the build below finds out what is missing.
  say "dpkg-query is not here (not a Debian system?): make sure the packages of tools/packages.txt are installed." >&2
else
  mapfile -t missing < <(missing_packages)
  if (( ${#missing[@]} > 0 )); then install_packages "${missing[@]}"; fi
fi

# ---------------------------------------------------------------- build

build_jobs=()
if [[ -n "${JOBS:-}" ]]; then
  [[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || fail "JOBS must be a whole number of jobs (at least 1), not \"$JOBS\"."
  build_jobs=(-j "$JOBS")
elif [[ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]]; then
  build_jobs=(-j "$(nproc 2>/dev/null || echo 4)")
fi

configure() {
  # THORNWALL_WERROR=ON (as test.sh sets it) makes every compiler warning an error.
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DTHORNWALL_WERROR="${THORNWALL_WERROR:-OFF}"
}

if [[ $program_only == no ]]; then
  configure
  cmake --build build "${build_jobs[@]}"
  exit 0
fi

# The program only, quietly: the first run configures too (the build re-runs
# cmake itself when a CMakeLists.txt changed). Both go to the log.
mkdir -p build
log=build/play-build.log
(
  if [[ ! -f build/CMakeCache.txt ]]; then configure; fi
  cmake --build build --target thornwall "${build_jobs[@]}"
) >"$log" 2>&1 &
build_pid=$!
for _ in $(seq 20); do
  kill -0 "$build_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$build_pid" 2>/dev/null && say "Bringing the build up to date (its output goes to $log) ..."
if ! wait "$build_pid"; then
  cat "$log" >&2
  fail "The build failed (its output is above and in $log)."
fi
