#!/bin/sh
# Lists the functions the given programs import that take narrow text: the
# ANSI forms of the system's functions (a name ending in A after a lower-case
# letter or a digit) and the C runtime's narrow file functions, which read
# their path in the ANSI code page. Fails unless each one is in the allowed
# list, where every entry says why the text it takes is no data text.
# Usage: ansi_imports.sh OBJDUMP ALLOWED-LIST PROGRAM...
set -eu
objdump=$1
allowed=$2
shift 2

crt_narrow='fopen|freopen|_fsopen|_open|_sopen|remove|rename|_unlink|unlink|_access|_mkdir|_rmdir|_chdir|_chmod|_stat|_stat32|_stat64|_stat64i32|_stati64|_findfirst|_findfirst64|_findnext|_findnext64|_fullpath|_getcwd|getenv|_tempnam|tmpnam|system|_spawnv|_execv'

status=0
for program in "$@"; do
    [ -f "$program" ] || { echo "no such program: $program"; exit 1; }
    name=$(basename "$program")
    found=$("$objdump" -p "$program" | awk '
        /DLL Name:/ { dll = $3; next }
        dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print dll, $3 }' |
        grep -E " ([A-Za-z0-9_]*[a-z0-9]A|$crt_narrow)\$" | sort -u || true)
    if [ -z "$found" ]; then
        echo "$name: no narrow-text imports"
        continue
    fi
    report=$(printf '%s\n' "$found" | while read -r dll function; do
        # An entry is the function's name first, then why it is allowed.
        if grep -E "^$function[[:space:]]+[^[:space:]]" "$allowed" >/dev/null; then
            echo "$name: $dll $function (allowed)"
        else
            echo "$name: $dll $function is not in $(basename "$allowed")"
        fi
    done)
    printf '%s\n' "$report"
    case $report in *" is not in "*) status=1 ;; esac
done
exit $status
