#!/usr/bin/env bash
# Builds Zentri DevizaV and starts it. Arguments go to the program (a .zrk package to open).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOW_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
build --target zentri-deviza

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<MSG
No display found: neither DISPLAY nor WAYLAND_DISPLAY is set, so the editor's window cannot open.
To start it on a virtual display, install Xvfb and run the same command under it:
    sudo apt-get install xvfb xauth
    xvfb-run -a -s "-screen 0 1280x800x24" bash scripts/start.sh
MSG
    exit 1
fi
exec "$BUILD_DIR/src/ui/zentri-deviza" "$@"
