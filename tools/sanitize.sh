#!/usr/bin/env bash
# Builds everything a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak checks on) in build-san/, then runs every
# test there. CI runs it after ./test.sh.
#
#   tools/sanitize.sh            configure, build and run the whole suite
#   tools/sanitize.sh -R regex   run only the tests whose names match (ctest -R)
#
# The sanitized build is optimised less (-O1) than the plain one: the
# sanitizers' checks cost most of the time, and -O1 keeps the stacks readable
# while the suite still runs in a few minutes.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
# The packages the build needs (tools/packages.txt), installed where missing,
# by the shared set-up; it also brings the plain program in build/ up to date
# (nothing to do after ./test.sh, as in CI).
bash tools/setup.sh --program

jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
# Warnings stay warnings here: ./test.sh holds the code to -Werror, and GCC's
# flow warnings differ under the sanitizers' instrumentation.
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_C_FLAGS_SANITIZE="-O1 -g $san" \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g $san" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="$san" \
  -DCMAKE_SHARED_LINKER_FLAGS_SANITIZE="$san" \
  -DTHORNWALL_WERROR=OFF -DTHORNWALL_FUZZ_TIMEOUT=900

# Every program the build runs (content tools, test discovery) and every test
# runs under these options. A fault ends the program with a report; leaks in
# the system's own libraries are listed, with their reasons, in
# tools/sanitize/lsan.supp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:check_initialization_order=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tools/sanitize/lsan.supp:print_suppressions=0"
cmake --build build-san -j "$jobs"

cd build-san
THORNWALL_HEADLESS=1 ctest --output-on-failure -j "$jobs" "$@"
