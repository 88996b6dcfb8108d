#!/usr/bin/env bash
# The main job: builds the library, its tools and examples, then imports a
# shipped sample into a fresh collection in a temporary folder and lists it
# with the velbookmarks tool, and writes the picture of the example browser's
# Bookmarks menu (docs/images/bookmarks-menu.png). The user's own collection
# is never touched.
# Usage: scripts/build-and-run.sh [FORMAT SOURCE]
#   default: mozilla data/samples/sample-bookmarks.html
#   FORMAT: netscape, mozilla, xbel, ie, opera (see velbookmarks --help)
set -euo pipefail

if [ $# -ne 0 ] && [ $# -ne 2 ]; then
    echo "usage: $0 [FORMAT SOURCE]" >&2
    exit 2
fi
format=${1:-mozilla}
# A source given by the caller is relative to the caller's folder.
source=$(realpath -m -- "${2:-$(dirname "$0")/../data/samples/sample-bookmarks.html}")
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
build=${VEL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELBOOKMARKS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/velbookmarks.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
# The tool is always given --file; the private home and data folders make
# sure that nothing reaches the user's own settings or collection either.
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    XDG_CACHE_HOME="$work/cache"
collection="$work/bookmarks.xml"
tool="$build/tools/velbookmarks"

"$tool" --file "$collection" import "$format" "$source"
"$tool" --file "$collection" list

# The example browser makes its own sample collection in a temporary home
# and draws its open Bookmarks menu on the offscreen platform.
QT_QPA_PLATFORM=offscreen "$build/examples/browser/velbrowser" \
    --screenshot docs/images/bookmarks-menu.png 2>/dev/null
echo "build-and-run: wrote docs/images/bookmarks-menu.png"
