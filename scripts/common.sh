# Shared by the start, test and bench commands: installs what is missing, configures and builds.
# Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZENTRI_BUILD_DIR:-$ROOT/build}"

# Installs the Debian packages named that are not installed yet (through sudo when not root).
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Missing packages: ${missing[*]}; install them as root (no sudo here)." >&2; exit 1; }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Installs what it can of packages the program does without (it then looks plainer); when they
# cannot be had, for instance with no package registry in reach, it says so and goes on.
ensure_optional_packages() {
    if ! (ensure_packages "$@"); then
        echo "Warning: could not install $*; the editor starts without them." >&2
    fi
}

BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-svg-dev zlib1g-dev libgl-dev)
# The MIME database tool that registering the editor for .zrk files runs.
RUN_PACKAGES=(shared-mime-info)
# Tahoma-compatible fonts with Cyrillic for the window, DejaVu for user text in any script, and
# Qt's Russian translation, so its open dialog and standard buttons speak as the window does.
WINDOW_PACKAGES=(fonts-wine fonts-dejavu-core qt6-translations-l10n)

# What CPack's Debian generator runs besides dpkg-deb: dpkg-shlibdeps (dpkg-dev), which works out
# the packages the programs' libraries come from, file, which finds the programs to strip, and
# objdump, readelf and strip (binutils).
DEB_PACKAGES=(dpkg-dev file binutils)

# The machine's ZIP tools, which check the packages we write and make archives for us to read,
# the desktop tools that check the file association, groff, which checks the manual pages,
# appstreamcli, which checks the AppStream entry, and the Debian package's own tools with lintian.
TEST_PACKAGES=(clang-format zip unzip python3 xdg-utils shared-mime-info libfile-mimeinfo-perl desktop-file-utils groff-base appstream lintian "${DEB_PACKAGES[@]}")

# ZENTRI_WERROR=ON makes warnings errors (CI sets it); extra CMake options may follow in
# ZENTRI_CMAKE_OPTIONS.
build() {
    # shellcheck disable=SC2086
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZENTRI_WERROR="${ZENTRI_WERROR:-OFF}" ${ZENTRI_CMAKE_OPTIONS:-} >/dev/null
    cmake --build "$BUILD_DIR" "$@"
}
