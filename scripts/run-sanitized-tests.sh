#!/usr/bin/env bash
# Builds the editor and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs every test there.  Not
# part of the test command: run it before landing changes to code that
# reads outside input or handles memory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CVMAP_ASAN_BUILD_DIR:-$root/build-asan}"
bash "$root/scripts/setup.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel
cd "$build"
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1" \
    ctest --output-on-failure --timeout 1800
