#!/usr/bin/env bash
# Builds and runs every test: the Debug build with its unit, editor, display, hosting and Ardour
# tests; the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer; the state
# fuzzer for a bounded time under clang's libFuzzer; and the hosting tests on the Release bundle.
# Each configuration is a workflow preset in CMakePresets.json (configure, build, test), and each
# of them fails on a warning in the project's own code.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# Presets cannot read the machine's core count; the build and ctest take it from these.
export CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)"
export CTEST_PARALLEL_LEVEL="$(nproc)"

"$root/scripts/install-dependencies.sh" test

echo "== Debug build and all tests"
cmake --workflow --preset debug

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --workflow --preset sanitize

echo "== State and preset fuzzing"
cmake --workflow --preset fuzz

echo "== The release bundle, as it is installed, in the hosting tests"
cmake --workflow --preset release-check
