#!/usr/bin/env bash
# Builds Zentri DevizaV and runs every test, offscreen, through CTest. With --sanitize, the same
# tests (fuzz corpora included) run in a second build folder under AddressSanitizer and
# UndefinedBehaviorSanitizer, which stop the test at their first finding.
set -euo pipefail
if [ "${1:-}" = "--sanitize" ]; then
    export ZENTRI_BUILD_DIR="${ZENTRI_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-sanitize}"
    export ZENTRI_CMAKE_OPTIONS="-DZENTRI_SANITIZE=ON -DZENTRI_BENCH=OFF"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOW_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
