#!/usr/bin/env bash
# Installs the build folder given into a fresh prefix and fails, naming them, when the programs,
# the manual pages, the desktop files or the copyright are not where an installed system looks for them.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
missing=0
for file in bin/zentri-deviza bin/zentri-deviza-cli share/man/man1/zentri-deviza.1 share/man/man1/zentri-deviza-cli.1 \
    share/applications/zentri-deviza.desktop share/mime/packages/zentri-deviza.xml \
    share/icons/hicolor/scalable/apps/zentri-deviza.svg share/icons/hicolor/scalable/mimetypes/application-x-zentri-plugin.svg \
    share/icons/hicolor/16x16/apps/zentri-deviza.png share/icons/hicolor/256x256/mimetypes/application-x-zentri-plugin.png \
    share/metainfo/io.github.zentri_deviza.ZentriDevizaV.metainfo.xml share/doc/zentri-deviza/copyright; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; missing=1; }
done
"$prefix/bin/zentri-deviza-cli" --version >/dev/null || { echo "the installed zentri-deviza-cli does not run"; missing=1; }
[ $missing -eq 0 ] && echo "install: both programs, their manual pages, the desktop files and the copyright are in place"
exit $missing
