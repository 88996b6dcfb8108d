#!/usr/bin/env bash
# Brings the catalogue sources translations/velbookmarks5_qt_<lang>.ts up to
# date with the texts of src/: new texts come in as unfinished entries to be
# translated (English ones are filled in), texts gone from the code are
# dropped. Run it after adding or
# changing a user-visible text, translate the new entries (Qt Linguist, or
# by hand: fill <translation> and remove type="unfinished"), and commit the
# .ts files with the code.
# The same as `cmake --build <dir> --target update-translations`.
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
    for candidate in lupdate-qt5 lupdate /usr/lib/qt5/bin/lupdate; do
        if command -v "$candidate" >/dev/null 2>&1; then lupdate=$candidate; break; fi
    done
fi
if [ -z "$lupdate" ]; then
    echo "update-translations: lupdate not found (Debian: qttools5-dev-tools)" >&2
    exit 1
fi

# No line numbers: they would change with every edit of the code and make
# every merge of a catalogue conflict.
"$lupdate" -locations none -no-obsolete src -ts translations/velbookmarks5_qt_*.ts

# The English catalogue translates every text into itself. The library
# installs "en" below every other language, so that after a change to a
# language without a catalogue the texts go back to English instead of
# staying in the previous language; new texts are filled in here.
perl -0pi -e 's{(<source>([^<]*)</source>\s*(?:<comment>[^<]*</comment>\s*)?)<translation type="unfinished"></translation>}{$1<translation>$2</translation>}g' \
    translations/velbookmarks5_qt_en.ts
if grep -l 'type="unfinished"' translations/*.ts; then
    echo "update-translations: the files above have entries to translate" >&2
fi
