#!/usr/bin/env bash
# Fails, naming the places, when a source folder includes from a folder above it, or when
# anything outside src/ui includes a QtWidgets header in any spelling.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The folders each folder may include from: itself and those below it.
declare -A allowed=(
    [base]="base"
    [platform]="platform base"
    [model]="model base"
    [archive]="archive platform base"
    [editor]="editor model base"
    [repository]="repository model platform base"
    [package]="package repository archive model platform base"
    [cli]="cli package editor repository archive model platform base"
    [ui]="ui package editor repository archive model platform base"
)

# Every header of QtWidgets, by its class name as well as through the module's folder.
widgets_dir="$(find /usr/include -type d -path '*qt6/QtWidgets' -print -quit)"
declare -A widget_headers=()
if [ -n "$widgets_dir" ]; then
    for header in "$widgets_dir"/*; do
        widget_headers["$(basename "$header")"]=1
    done
fi

status=0
for folder in "${!allowed[@]}"; do
    while IFS= read -r -d '' file; do
        while IFS= read -r line; do
            include="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")"
            first="${include%%/*}"
            if [ "$include" != "$first" ] && [ -n "${allowed[$first]+x}" ]; then
                case " ${allowed[$folder]} " in
                    *" $first "*) ;;
                    *) echo "$file: includes $include from $first/, above $folder/"; status=1 ;;
                esac
            fi
            if [ "$folder" != ui ]; then
                if [ "$first" = QtWidgets ] || [ -n "${widget_headers[$include]+x}" ] ||
                   [ -n "${widget_headers[${include#QtWidgets/}]+x}" ]; then
                    echo "$file: includes $include, a QtWidgets header, outside src/ui"; status=1
                fi
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
    done < <(find "src/$folder" \( -name '*.cpp' -o -name '*.h' \) -print0)
done
[ -n "$widgets_dir" ] || { echo "QtWidgets headers not found: the widget check cannot run"; status=1; }
[ $status -eq 0 ] && echo "layering: every folder includes only from itself and the folders below it"
exit $status
