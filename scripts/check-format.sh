#!/usr/bin/env bash
# Fails, naming the places, when a C++ file of the project is not as .clang-format lays it out.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
echo "formatting: every file as .clang-format lays it out"
