#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says;
# lists the files that are not. With --fix, formats them in place instead.
# Usage: scripts/check-format.sh [--fix]
#   CLANG_FORMAT  the formatter to use (default: clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "check-format: $formatter not found (scripts/setup-deps.sh installs it)" >&2
    exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests tools fuzz bench examples -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
fi

if [ "${1:-}" = --fix ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi

off=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1; then
        off+=("$f")
    fi
done
if [ ${#off[@]} -gt 0 ]; then
    echo "check-format: not formatted as .clang-format says (run scripts/check-format.sh --fix):" >&2
    printf '  %s\n' "${off[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
