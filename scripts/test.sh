#!/usr/bin/env bash
# Builds and runs every test: the Debug build with its unit, editor, display, hosting and Ardour
# tests; the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer; the state
# fuzzer for a bounded time under clang's libFuzzer; and the hosting tests on the Release bundle.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/install-dependencies.sh" test

echo "== Debug build and all tests"
cmake -S "$root" -B "$root/build/debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$root/build/debug" -j "$jobs"
ctest --test-dir "$root/build/debug" -j "$jobs" --output-on-failure

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DQUINDLE_BUILD_BENCHMARKS=OFF -DQUINDLE_WITH_ARDOUR_TEST=OFF \
      -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$root/build/sanitize" -j "$jobs" --target processor_tests editor_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/sanitize" -j "$jobs" -L unit --output-on-failure

echo "== State and preset fuzzing"
fuzz_flags="-fsanitize=fuzzer-no-link,address,undefined"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DQUINDLE_BUILD_FUZZERS=ON -DQUINDLE_BUILD_BENCHMARKS=OFF -DQUINDLE_WITH_ARDOUR_TEST=OFF \
      -DCMAKE_CXX_FLAGS="$fuzz_flags" -DCMAKE_C_FLAGS="$fuzz_flags"
cmake --build "$root/build/fuzz" -j "$jobs" --target quindle_state_fuzzer
ctest --test-dir "$root/build/fuzz" -L fuzz --output-on-failure

echo "== The release bundle, as it is installed, in the hosting tests"
cmake -S "$root" -B "$root/build/release-check" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINDLE_BUILD_BENCHMARKS=OFF
cmake --build "$root/build/release-check" -j "$jobs" --target KorvelinQuindle4_VST3 quindle_host_tests
ctest --test-dir "$root/build/release-check" -j "$jobs" -L host --output-on-failure
