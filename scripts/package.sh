#!/usr/bin/env bash
# Builds Zentri DevizaV and makes its Debian package, then prints the package's path.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${DEB_PACKAGES[@]}"
build --target zentri-deviza zentri-deviza-cli
log="$(cd "$BUILD_DIR" && cpack -G DEB 2>&1)" || { echo "$log" >&2; exit 1; }
deb="$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log")"
[ -n "$deb" ] || { echo "$log" >&2; exit 1; }
echo "$deb"
