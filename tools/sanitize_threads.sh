#!/usr/bin/env bash
# Builds the tests of the loading thread (start-up, the splash beside the
# loader, the hand-over to the main menu, shutdown while it loads) with
# ThreadSanitizer in build-tsan/ and runs them. Only those tests: the rest of
# the game runs on one thread. The content comes from the plain build (run
# ./test.sh first, as CI does).
#
#   tools/sanitize_threads.sh
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
if [ ! -f build/cfg/Resources.xml ]; then
  echo "sanitize_threads: build/ has no content: run ./test.sh first" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
tests=(test_game_core_app_thornwall_test test_game_core_app_twscript_test test_game_core_app_thornwall_splash_test
       test_game_core_app_load_items_game_test test_game_core_app_loader_shutdown_game_test)
tsan="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=ThreadSanitize \
  -DCMAKE_C_FLAGS_THREADSANITIZE="-O1 -g $tsan" \
  -DCMAKE_CXX_FLAGS_THREADSANITIZE="-O1 -g $tsan" \
  -DCMAKE_EXE_LINKER_FLAGS_THREADSANITIZE="$tsan" \
  -DCMAKE_SHARED_LINKER_FLAGS_THREADSANITIZE="$tsan" \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
  -DTHORNWALL_WERROR=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target "${tests[@]}"
# The tests copy the content beside their program into each run's folder:
# the folders below content/ and those the content tools write.
for name in $(ls content | grep -v '^tools$') images sounds fonts icons levels; do
  if [ -d "build/$name" ]; then
    rm -rf "build-tsan/$name"
    cp -a "build/$name" build-tsan/
  fi
done
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cd build-tsan
failed=0
for t in "${tests[@]}"; do
  echo "== $t"
  THORNWALL_HEADLESS=1 "./$t" --gtest_brief=1 || failed=1
done
exit $failed
