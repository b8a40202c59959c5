#!/usr/bin/env bash
# Fails when a manual page of the project makes groff warn (a typing slip in the page's source).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
status=0
for page in data/man/*.1; do
    warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
    if [ -n "$warnings" ]; then
        echo "$page:"; echo "$warnings"; status=1
    fi
done
[ $status -eq 0 ] && echo "manual pages: groff reads every page without a warning"
exit $status
