#!/usr/bin/env bash
# Builds Zentri DevizaV and starts it. Arguments go to the program (a .zrk package to open).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Without a display the window cannot open: say so before a minute of building, not after.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    install_hint="apt-get install xvfb xauth"
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then
            install_hint="sudo $install_hint"
        else
            install_hint="$install_hint (as root)"
        fi
    fi
    cat >&2 <<MSG
No display found: neither DISPLAY nor WAYLAND_DISPLAY is set, so the editor's window cannot open.
To start it on a virtual display, install Xvfb and run the same command under it:
    $install_hint
    xvfb-run -a -s "-screen 0 1280x800x24" bash scripts/start.sh
MSG
    exit 1
fi

ensure_packages "${BUILD_PACKAGES[@]}"
ensure_optional_packages "${WINDOW_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
build --target zentri-deviza
# The editor runs as an installed one would: plugins go to the user's documents folder, never into
# the build folder (there is no file named "portable" beside the executable).
exec "$BUILD_DIR/src/ui/zentri-deviza" "$@"
