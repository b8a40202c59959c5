#!/usr/bin/env bash
# Makes the Debian package of the build folder given and fails, naming the difference, when its
# files, their modes, its dependencies or its maintainer scripts are not what the system needs.
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The package and CPack's staging tree go to a folder of our own, not into the build folder.
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
deb="$work/zentri-deviza_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "cpack made no $(basename "$deb"):"; ls "$work"; exit 1; }
failed=0

# Every file, with its mode and owner: the programs and what the desktop needs, nothing of the
# tests, benchmarks or build, and no database the system generates itself.
expected="-rwxr-xr-x root/root ./usr/bin/zentri-deviza
-rwxr-xr-x root/root ./usr/bin/zentri-deviza-cli
-rw-r--r-- root/root ./usr/share/applications/zentri-deviza.desktop
-rw-r--r-- root/root ./usr/share/doc/zentri-deviza/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/zentri-deviza/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/16x16/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/16x16/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/22x22/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/22x22/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/24x24/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/24x24/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/zentri-deviza.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/mimetypes/application-x-zentri-plugin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/zentri-deviza.svg
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/mimetypes/application-x-zentri-plugin.svg
-rw-r--r-- root/root ./usr/share/man/man1/zentri-deviza-cli.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/zentri-deviza.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/io.github.zentri_deviza.ZentriDevizaV.metainfo.xml
-rw-r--r-- root/root ./usr/share/mime/packages/zentri-deviza.xml"
actual="$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort -k3)"
if [ "$actual" != "$expected" ]; then
    echo "the package's files differ from the expected list (- expected, + in the package):"
    diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | sed 's/^</-/; s/^>/+/'
    failed=1
fi

field() { dpkg-deb --field "$deb" "$1" || true; }
check_field() {
    [ "$(field "$1")" = "$2" ] || { echo "$1: \"$(field "$1")\", expected \"$2\""; failed=1; }
}
check_field Package zentri-deviza
check_field Version "$version"
check_field Architecture "$(dpkg --print-architecture)"
check_field Section utils
check_field Recommends "qt6-wayland, fonts-dejavu-core, qt6-translations-l10n, shared-mime-info"
# Depends comes from dpkg-shlibdeps (the libraries the programs link, each with its package) and
# names the window's font.
depends="$(field Depends)"
for pkg in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 zlib1g fonts-wine; do
    [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] || { echo "Depends lacks $pkg: $depends"; failed=1; }
done
[[ "$(field Maintainer)" =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || { echo "the Maintainer is no name with an address: \"$(field Maintainer)\""; failed=1; }
[ "$(field Description | wc -l)" -gt 2 ] || { echo "the Description has no paragraph beneath its summary"; failed=1; }

# The maintainer scripts are there, executable, and read as shell.
dpkg-deb --control "$deb" "$work/control"
for script in postinst postrm; do
    if [ ! -x "$work/control/$script" ]; then
        echo "no executable $script"
        failed=1
    elif ! sh -n "$work/control/$script"; then
        echo "$script is not valid shell"
        failed=1
    fi
done

# The programs are stripped: their debugging symbols stay in the build folder, and so does the
# compiler's .comment. They are hardened as Debian's own: position-independent, a read-only GOT
# bound at start, a stack protector (lintian checks the fortified C library calls).
dpkg-deb --fsys-tarfile "$deb" | tar -xf - -C "$work" ./usr/bin ./usr/share/doc
for program in "$work"/usr/bin/*; do
    name="$(basename "$program")"
    sections="$(readelf -SW "$program")"
    grep -q '\.debug_info' <<<"$sections" && { echo "$name keeps its debugging symbols"; failed=1; }
    grep -q '\.comment' <<<"$sections" && { echo "$name keeps its .comment section"; failed=1; }
    readelf -hW "$program" | grep -q 'Type: *DYN' || { echo "$name is not position-independent"; failed=1; }
    readelf -lW "$program" | grep -q 'GNU_RELRO' || { echo "$name has no relro segment"; failed=1; }
    readelf -dW "$program" | grep -q 'FLAGS.*BIND_NOW' || { echo "$name is not linked with BIND_NOW"; failed=1; }
    symbols="$(readelf --dyn-syms -W "$program")"
    grep -q '__stack_chk_fail' <<<"$symbols" || { echo "$name has no stack protector"; failed=1; }
done

# The changelog is Debian's, compressed, and its first entry is this version.
changelog="$work/usr/share/doc/zentri-deviza/changelog.gz"
first="$(gzip -dc "$changelog" | head -n 1)"
[ "$first" = "zentri-deviza ($version) unstable; urgency=medium" ] || { echo "the changelog starts \"$first\", not this version"; failed=1; }

# lintian, Debian's own check, finds nothing to say: no error, no warning, no information.
if ! findings="$(lintian --info --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')"; then
    :
fi
[ -z "$findings" ] || { echo "lintian:"; echo "$findings"; failed=1; }

# The package is reproducible: made again a moment later from the same build, it is the same to
# the byte (its file times are the last commit's, not the moment of packing).
sleep 1
mkdir "$work/again"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/again" >"$work/again.log" 2>&1; then
    cat "$work/again.log"
    exit 1
fi
cmp -s "$deb" "$work/again/$(basename "$deb")" || { echo "the package made twice from one build differs"; failed=1; }

[ $failed -eq 0 ] && echo "deb: $(basename "$deb") holds the expected files, dependencies and maintainer scripts, is hardened, passes lintian and is made alike twice"
exit $failed
