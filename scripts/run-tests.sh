#!/usr/bin/env bash
# Builds Palimp and runs every test: the normal build, the sanitizer builds (GCC and clang),
# then the Windows program under Wine.
# Prints one line per phase and the test results; everything else goes to
# build/logs/run-tests.log, and a failing phase prints all of its output.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

palimp_require_writable_tree
palimp_start_log run-tests
jobs=$palimp_jobs

phase "dependencies" ./scripts/install-deps.sh

# Normal build (GCC, optimised, with debug information).
phase "default: configure" cmake --preset default
phase "default: build" cmake --build --preset default -j "$jobs"
test_phase default

# AddressSanitizer and UndefinedBehaviorSanitizer build (GCC).
phase "asan: configure" cmake --preset asan
phase "asan: build" cmake --build --preset asan -j "$jobs"
test_phase asan

# AddressSanitizer and UndefinedBehaviorSanitizer build (clang).
phase "clang-asan: configure" cmake --preset clang-asan
phase "clang-asan: build" cmake --build --preset clang-asan -j "$jobs"
test_phase clang-asan

# The 32-bit Windows program (MinGW-w64 i686), its tests run under Wine.
phase "windows: configure" cmake --preset windows
phase "windows: build" cmake --build --preset windows -j "$jobs"
test_phase windows

palimp_summary
