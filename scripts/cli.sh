#!/bin/bash
# Installs what is missing, builds the native command-line tool and runs it
# with the arguments given, e.g.:
#   scripts/cli.sh scan --ini examples/sample.ini
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake --preset native -S "$root" >/dev/null
cmake --build "$root/build/native" --target corvella-cli >/dev/null
exec "$root/build/native/src/corvella-cli" "$@"
