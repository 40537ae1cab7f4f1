#!/bin/bash
# Writes the sample settings, examples/sample.ini, as the program reads them
# under Wine: with CRLF line ends, and each numbered folder and each file
# (sz... keys) as a Windows path. A folder named relative to the repository
# (examples/...) and an absolute Unix path (/usr/share/backgrounds/...) both
# become paths on Wine's drive Z:, which is the Unix root. scripts/run.sh and scripts/screenshots.sh start the
# program with what this writes.
#
#   scripts/sample-settings.sh >DIR/default.ini
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
while IFS= read -r line; do
    line=${line%$'\r'}
    if [[ $line =~ ^([0-9]+)=(examples/.*)$ ]]; then
        line="${BASH_REMATCH[1]}=$root/${BASH_REMATCH[2]}"
    fi
    if [[ $line =~ ^([0-9]+|sz[A-Za-z]+)=(/.*)$ ]]; then
        line="${BASH_REMATCH[1]}=Z:$(printf '%s' "${BASH_REMATCH[2]}" | tr / '\\')"
    fi
    printf '%s\r\n' "$line"
done <"$root/examples/sample.ini"
