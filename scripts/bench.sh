#!/usr/bin/env bash
# Builds and runs the benchmarks (speed and memory figures; never part of the tests).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# zip and unzip: the archive benchmark measures the machine's ZIP tools beside our own code.
ensure_packages "${BUILD_PACKAGES[@]}" zip unzip
build
for bench in "$BUILD_DIR"/bench/bench_*; do
    # Only the programs: their build folders (bench_*_autogen) share the prefix.
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench"
done
