#!/usr/bin/env bash
# Builds and runs the benchmarks (speed and memory figures; never part of the tests).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
build
for bench in "$BUILD_DIR"/bench/bench_*; do
    echo "== $(basename "$bench")"
    "$bench"
done
