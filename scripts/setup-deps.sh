#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when they are missing.
# Usage: scripts/setup-deps.sh [package...]   (extra packages beside the base set)
set -euo pipefail

# clang-format: scripts/check-format.sh; python3: the entity table check and
# the read-back of Netscape exports by html.parser;
# libbenchmark-dev: the benchmarks, which the test command builds;
# doxygen: the API reference (the docs target), which the test command builds;
# xvfb and xauth: the virtual X server (xvfb-run) of the test that needs a
# real selection clipboard; qttools5-dev(-tools): lrelease and lupdate for the
# catalogues; qtbase5-private-dev: the translation test that changes the
# system locale at run time; qttranslations5-l10n: Qt's own texts (Cancel,
# OK) in the translated pictures of the examples.
packages=(qtbase5-dev qtbase5-private-dev qttools5-dev qttools5-dev-tools shared-mime-info clang-format
          python3 libbenchmark-dev doxygen xvfb xauth qttranslations5-l10n "$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup-deps: missing packages ${missing[*]}, and neither root nor sudo to install them" >&2
    exit 1
fi

echo "setup-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
