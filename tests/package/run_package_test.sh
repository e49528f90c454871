#!/usr/bin/env bash
# Installs the built package into a scratch prefix, then builds and runs a program outside
# the tree against it with find_package(Palimp).
# Usage: run_package_test.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR [EXTRA_COMPILE_FLAGS]
set -euo pipefail
build=$1 source=$2 scratch=$3 flags=${4:-}
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake -S "$source/tests/package/consumer" -B "$scratch/consumer" -G Ninja \
      -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
"$scratch/consumer/consumer"
