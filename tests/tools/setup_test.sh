#!/usr/bin/env bash
# The set-up (tools/setup.sh) on machines that lack some, all or none of the
# listed packages, against stand-ins for dpkg-query, apt-get, sudo, id and
# cmake. Each case runs a copy of the script in a folder of its own, with a
# PATH that holds only the stand-ins and a few basic tools: nothing here
# reaches the machine's own package manager, packages or build.
#
#   setup_test.sh REPO
set -uo pipefail

repo=$(realpath "${1:?repository}")
work=$(mktemp -d "${TMPDIR:-/tmp}/thornwall-setup-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

mapfile -t listed < <(grep -v -e '^[[:space:]]*$' -e '^[[:space:]]*#' "$repo/tools/packages.txt")

# ---------------------------------------------------------------- stand-ins
# They keep their state and their records in $FAKE (the case's folder).
standins=$work/standins
mkdir -p "$standins"

cat >"$standins/dpkg-query" <<'EOF'
#!/bin/bash
# dpkg-query -W -f=FORMAT [--] PACKAGE...: a line per known package; exit 1
# when some package was never installed.
format='${Package}\n'
packages=()
for arg; do
  case $arg in
    -W | --show | --) ;;
    -f=* | --showformat=*) format=${arg#*=} ;;
    -*) echo "dpkg-query stand-in: unexpected option $arg" >&2; exit 2 ;;
    *) packages+=("$arg") ;;
  esac
done
status=0
for p in "${packages[@]}"; do
  if grep -qxF -e "$p" "$FAKE/missing"; then
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
    continue
  fi
  state="install ok installed"
  grep -qxF -e "$p" "$FAKE/removed" && state="deinstall ok config-files"
  line=${format//'${Package}'/$p}
  printf '%b' "${line//'${Status}'/$state}"
done
exit $status
EOF

cat >"$standins/apt-get" <<'EOF'
#!/bin/bash
# Records each call (who, how, what); "installs" by taking the packages off
# the missing and removed lists. $FAKE/locked: a count of calls that find the
# lock held, or "always"; $FAKE/fail-install: the install fails;
# $FAKE/install-does-nothing: it succeeds without installing.
echo "uid=$(id -u) frontend=${DEBIAN_FRONTEND:-} $*" >>"$FAKE/apt.log"
if [[ $(id -u) -ne 0 ]]; then
  echo "E: Could not open lock file /var/lib/dpkg/lock-frontend - open (13: Permission denied)" >&2
  exit 100
fi
if [[ -f "$FAKE/locked" ]]; then
  left=$(cat "$FAKE/locked")
  if [[ $left == always || $left -gt 0 ]]; then
    [[ $left == always ]] || echo $((left - 1)) >"$FAKE/locked"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
  fi
fi
packages=()
command=""
for arg; do
  case $arg in
    -* ) ;;
    update | install) [[ -z $command ]] && command=$arg || packages+=("$arg") ;;
    *) packages+=("$arg") ;;
  esac
done
case $command in
  update) echo "Reading package lists... Done" ;;
  install)
    if [[ -f "$FAKE/fail-install" ]]; then
      echo "E: Unable to locate package ${packages[0]}" >&2
      exit 100
    fi
    [[ -f "$FAKE/install-does-nothing" ]] && exit 0
    for p in "${packages[@]}"; do
      echo "Setting up $p ..."
      grep -vxF -e "$p" "$FAKE/missing" >"$FAKE/missing.new"; mv "$FAKE/missing.new" "$FAKE/missing"
      grep -vxF -e "$p" "$FAKE/removed" >"$FAKE/removed.new"; mv "$FAKE/removed.new" "$FAKE/removed"
    done
    ;;
  *) echo "apt-get stand-in: unexpected call $*" >&2; exit 2 ;;
esac
EOF

cat >"$standins/sudo" <<'EOF'
#!/bin/bash
echo "$*" >>"$FAKE/sudo.log"
FAKE_UID=0 exec "$@"
EOF

cat >"$standins/id" <<'EOF'
#!/bin/bash
[[ "$*" == -u ]] || { echo "id stand-in: unexpected call $*" >&2; exit 2; }
echo "${FAKE_UID:-1000}"
EOF

cat >"$standins/cmake" <<'EOF'
#!/bin/bash
# Records each call; $FAKE/fail-configure makes the configure step fail.
echo "$*" >>"$FAKE/cmake.log"
if [[ "$1" == -S ]]; then
  if [[ -f "$FAKE/fail-configure" ]]; then
    echo "CMake Error: the configure stand-in fails"
    exit 1
  fi
  mkdir -p build && touch build/CMakeCache.txt
  echo "-- Configuring done"
else
  echo "[100%] Built target thornwall"
fi
EOF
chmod +x "$standins"/*

# The basic tools the set-up may use, found once on the real PATH.
basics=(bash env grep tr cat sleep mkdir mktemp rm mv touch dirname seq nproc)

# ---------------------------------------------------------------- one case

# new_case NAME: a folder with a copy of the set-up and the stand-ins; every
# listed package installed. Sets $case.
new_case() {
  case=$work/$1
  mkdir -p "$case/top/tools" "$case/bin" "$case/tmp"
  cp "$repo/tools/setup.sh" "$repo/tools/packages.txt" "$case/top/tools/"
  local tool
  for tool in "${basics[@]}"; do ln -s "$(command -v "$tool")" "$case/bin/$tool"; done
  for tool in dpkg-query apt-get id cmake sudo; do ln -s "$standins/$tool" "$case/bin/$tool"; done
  : >"$case/missing"
  : >"$case/removed"
  case_name=$1
}

# run_setup [NAME=VALUE]... [-- ARGS]: runs the set-up with a clean
# environment; its output goes to $case/out, the code to $rc.
run_setup() {
  local -a vars=()
  while (($#)) && [[ $1 != -- ]]; do vars+=("$1"); shift; done
  (($#)) && shift
  (cd "$case" && env -i PATH="$case/bin" HOME="$case" TMPDIR="$case/tmp" FAKE="$case" \
    THORNWALL_APT_LOCK_WAIT=1 THORNWALL_APT_LOCK_RETRY=1 "${vars[@]}" \
    bash "$case/top/tools/setup.sh" "$@" >"$case/out" 2>&1)
  rc=$?
}

fail() {
  echo "FAIL [$case_name]: $*"
  echo "--- its output:"
  cat "$case/out"
  for record in apt sudo cmake; do
    [[ -f "$case/$record.log" ]] && { echo "--- $record calls:"; cat "$case/$record.log"; }
  done
  failures=$((failures + 1))
}

expect_rc() {  # zero | nonzero
  if [[ $1 == zero ]]; then (( rc == 0 )) || fail "ended with code $rc, not 0"
  else (( rc != 0 )) || fail "ended with code 0 after a failure"; fi
}
expect_output() { grep -qF -e "$1" "$case/out" || fail "the output does not say: $1"; }
expect_quiet() { [[ ! -s "$case/out" ]] || fail "printed something, though all was there"; }
expect_nothing_built() { [[ ! -s "$case/cmake.log" ]] || fail "cmake ran after the failure"; }
expect_built() { grep -q -e '--build build' "$case/cmake.log" 2>/dev/null || fail "nothing was built"; }
expect_no_apt() { [[ ! -s "$case/apt.log" ]] || fail "apt-get ran"; }
# The packages the install asked for, in order.
expect_installed() {
  local asked
  asked=$(sed -n 's/.* install -y -- //p' "$case/apt.log" 2>/dev/null | tail -n 1)
  [[ "$asked" == "$*" ]] || fail "asked to install \"$asked\", not \"$*\""
  [[ ! -s "$case/missing" && ! -s "$case/removed" ]] || fail "packages were left out"
}

# ---------------------------------------------------------------- the cases

# Everything installed: quiet, no apt-get; the first program build configures
# into the log, as quiet as a later one.
new_case all-there
run_setup -- --program
expect_rc zero
expect_quiet
expect_no_apt
grep -q -- '-S . -B build' "$case/cmake.log" || fail "the first run did not configure"
grep -qF -- '-- Configuring done' "$case/top/build/play-build.log" || fail "the configure output is not in the log"
run_setup -- --program
expect_rc zero
expect_quiet
[[ $(grep -c -- '-S ' "$case/cmake.log") == 1 ]] || fail "configured again, with a build there"

# Missing packages: one (through sudo), several and one removed (as root), all.
for spec in "one|1000|libsdl2-dev||libsdl2-dev" \
            "several|0|cmake g++ xvfb|fonts-comfortaa|cmake g++ xvfb fonts-comfortaa" \
            "all|1000|${listed[*]}||${listed[*]}"; do
  IFS='|' read -r name uid missing removed expected <<<"$spec"
  new_case "missing-$name"
  tr ' ' '\n' <<<"$missing" >"$case/missing"
  [[ -n $removed ]] && tr ' ' '\n' <<<"$removed" >"$case/removed"
  run_setup FAKE_UID="$uid"
  expect_rc zero
  count=$(wc -w <<<"$expected")
  expect_output "Installing the $count missing Debian package"
  expect_output ": $expected"
  expect_installed $expected
  grep -q '^uid=0 frontend=noninteractive -q update' "$case/apt.log" || fail "no apt-get update as root first"
  if [[ $uid != 0 ]]; then
    expect_output "(with sudo)"
    [[ -s "$case/sudo.log" ]] || fail "sudo was not used"
  else
    [[ ! -s "$case/sudo.log" ]] || fail "sudo was used by root"
  fi
  expect_built
done

# A failed install ends with a clear message and nothing is built.
new_case install-fails
echo libgtest-dev >"$case/missing"
touch "$case/fail-install"
run_setup FAKE_UID=0
expect_rc nonzero
expect_output "E: Unable to locate package libgtest-dev"
expect_output "apt-get could not install the missing package (see above): libgtest-dev"
expect_nothing_built

# apt-get says it installed them, but they are still missing.
new_case install-does-nothing
echo libpng-dev >"$case/missing"
touch "$case/install-does-nothing"
run_setup FAKE_UID=0
expect_rc nonzero
expect_output "these packages are still not installed: libpng-dev"
expect_nothing_built

# Another apt holds the lock for a while: the set-up says so and waits.
new_case lock-held-a-while
echo zlib1g-dev >"$case/missing"
echo 1 >"$case/locked"
run_setup FAKE_UID=0
expect_rc zero
expect_output "Another apt or dpkg holds the package lock: waiting for it"
grep -q "Could not get lock" "$case/out" && fail "apt's lock complaint was shown while waiting"
expect_installed zlib1g-dev
expect_built

# ... and for longer than the set-up waits.
new_case lock-never-freed
echo zlib1g-dev >"$case/missing"
echo always >"$case/locked"
run_setup FAKE_UID=0
expect_rc nonzero
expect_output "still holds the package lock"
expect_output "E: Could not get lock /var/lib/dpkg/lock-frontend"
expect_nothing_built

# Neither root nor sudo: the message names the packages and the command.
new_case no-root-no-sudo
printf '%s\n' libpng-dev zlib1g-dev >"$case/missing"
rm "$case/bin/sudo"
run_setup FAKE_UID=1000
expect_rc nonzero
expect_output "not installed: libpng-dev zlib1g-dev"
expect_output "su -c 'apt-get update && apt-get install -y libpng-dev zlib1g-dev'"
expect_no_apt
expect_nothing_built

# The build's jobs: JOBS, else CMake's own variable, else every processor.
new_case jobs
run_setup JOBS=3
expect_rc zero
grep -q -e '--build build -j 3$' "$case/cmake.log" || fail "JOBS=3 did not reach the build"
: >"$case/cmake.log"
run_setup CMAKE_BUILD_PARALLEL_LEVEL=2
grep -q -e '--build build$' "$case/cmake.log" || fail "a -j overrode CMAKE_BUILD_PARALLEL_LEVEL"
: >"$case/cmake.log"
run_setup JOBS=many
expect_rc nonzero
expect_output 'JOBS must be a whole number'
expect_nothing_built

# A failing configure on the first program build: its output is shown.
new_case configure-fails
touch "$case/fail-configure"
run_setup -- --program
expect_rc nonzero
expect_output "CMake Error: the configure stand-in fails"
expect_output "The build failed"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "PASS: set-up cases"
