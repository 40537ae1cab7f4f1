#!/bin/bash
# Sources with their subfolders, scanned by corvella-cli on trees made by
# other tools: a copy of a package's documentation with pictures added at
# several depths, links that loop back up the tree, hidden folders and a
# chain deeper than the scan goes. The expected list comes from a walk of
# the same tree written here on its own.
#
# Usage: scan_tree_test.sh [RUNNER...] CLI   (RUNNER: e.g. the Wine wrapper)
set -uo pipefail
cli=${!#}
runner=("${@:1:$#-1}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

if [ ${#runner[@]} -gt 0 ]; then
    windows=1
    topath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
else
    windows=0
    topath() { printf '%s' "$1"; }
fi
run() { "${runner[@]}" "$cli" "$@"; }
check() {  # check NAME EXPECTED-FILE ACTUAL-FILE
    if cmp -s "$2" "$3"; then echo "ok   $1"; else
        failures=$((failures + 1))
        echo "FAIL $1"
        diff "$2" "$3" | head -20
    fi
}

# The documentation tree of a package that has one with subfolders; the
# first found of a few that Debian installs with git and Python.
doc=
for d in /usr/share/doc/git /usr/share/doc/python3-pip /usr/share/doc/python3; do
    if [ -d "$d" ] && [ "$(find "$d" -mindepth 1 -type d | wc -l)" -ge 3 ]; then doc=$d; break; fi
done
[ -n "$doc" ] || { echo "no documentation tree with subfolders to copy"; exit 1; }
tree=$work/tree
cp -r "$doc" "$tree"
# Pictures in the top folder and two levels down, under names that sort
# differently by case, extension and enumeration.
first=$(find "$tree" -mindepth 1 -maxdepth 1 -type d ! -type l | head -1)
second=$(find "$first" -mindepth 1 -maxdepth 1 -type d ! -type l | head -1)
[ -n "$second" ] || second=$first
for f in "$tree/Top.PNG" "$tree/a.bmp" "$first/zz.jpg" "$first/B.jpeg" "$second/deep.tif" "$second/c.bmp"; do
    convert -size 8x6 xc:'#336699' "$f"
done
# A hidden folder with a picture, and a hidden picture in a folder that is
# scanned; a folder named like a picture.
mkdir -p "$tree/.cache" "$tree/named.jpg"
convert -size 4x4 xc:red "$tree/.cache/thumb.png"
convert -size 4x4 xc:red "$tree/.hidden.png"
convert -size 4x4 xc:red "$tree/named.jpg/inside.bmp"
# Links back to the top and to their own folder.
ln -s "$tree" "$first/up"
ln -s . "$tree/self"
ln -s .. "$second/parent"
# Seventy levels below the source, a picture in each, named by its depth:
# the scan goes 64 deep.
deep=$tree/deep
for i in $(seq 0 70); do
    mkdir -p "$deep"
    convert -size 2x2 xc:blue "$deep/depth$((i + 1)).bmp"
    deep=$deep/d
done
# Under Wine, a folder with the system attribute is passed over too, where
# the file system keeps Wine's attributes.
system_folder=
if [ "$windows" = 1 ]; then
    mkdir -p "$tree/sys"
    convert -size 4x4 xc:red "$tree/sys/s.png"
    run_cmd() { "${runner[@]}" cmd /c "$@" </dev/null 2>/dev/null; }
    if run_cmd attrib +s "$(topath "$tree/sys")" >/dev/null &&
        run_cmd attrib "$(topath "$tree/sys")" | tr -d '\r' | grep -q '^ *[A-Z ]*S'; then
        system_folder=sys
    else
        rm -rf "$tree/sys"
    fi
fi

# The walk as the scan is meant to do it: the folder's own entries by
# extension in the table's order, each in the order the platform lists them
# (Wine lists a folder sorted by name, letters folded to capitals; Linux in
# the order of the directory), then each subfolder that is no link and not
# hidden, depth first, to 64 levels below the source.
python3 - "$tree" "$windows" "$system_folder" >"$work/expected" <<'PY'
import os, sys
root, windows, system_folder = sys.argv[1], sys.argv[2] == "1", sys.argv[3]
exts = [".bmp", ".jpg", ".jpeg", ".png", ".ico", ".pcx", ".tga", ".targa", ".wbmp", ".wmf", ".emf", ".tif", ".tiff", ".ttf"]
def shown(path):
    return "Z:" + path.replace("/", "\\") if windows else path
def walk(folder, depth, out):
    names = [e.name for e in os.scandir(folder)]
    if windows:
        names.sort(key=lambda n: n.upper())
    for ext in exts:
        out.extend(folder + "/" + n for n in names if n.lower().endswith(ext) and len(n) > 0)
    if depth == 64:
        return
    for n in names:
        p = folder + "/" + n
        if os.path.islink(p) or not os.path.isdir(p) or n.startswith("."):
            continue
        if windows and depth == 0 and n == system_folder:
            continue
        walk(p, depth + 1, out)
out = []
walk(root, 0, out)
for p in out:
    print(shown(p))
PY
printf '[FilePath]\r\n0=%s\r\n[FilePathSubfolders]\r\n0=1\r\n' "$(topath "$tree")" >"$work/s.ini"
run scan --ini "$(topath "$work/s.ini")" | tr -d '\r' >"$work/got"
check "a source with its subfolders lists the tree depth first" "$work/expected" "$work/got"
grep -c . "$work/expected" | sed 's/^/     pictures expected: /'
[ -n "$system_folder" ] && echo "     with a folder of the system attribute" ||
    { [ "$windows" = 1 ] && echo "     (attrib +s is not kept here: no folder with the system attribute)"; }
for must in depth64.bmp inside.bmp deep.tif; do
    grep -q "$must\$" "$work/got" || { failures=$((failures + 1)); echo "FAIL $must is listed"; }
done
for never in depth65.bmp thumb.png s.png; do
    ! grep -q "$never\$" "$work/got" || { failures=$((failures + 1)); echo "FAIL $never is not listed"; }
done

# The same tree as a plain source lists the top folder's own pictures only;
# a subfolder made after one scan is in the next.
printf '[FilePath]\r\n0=%s\r\n' "$(topath "$tree")" >"$work/plain.ini"
run scan --ini "$(topath "$work/plain.ini")" | tr -d '\r' >"$work/plain"
head -n "$(grep -c . "$work/plain")" "$work/expected" >"$work/plain.expected"
check "without the group the source is the folder alone" "$work/plain.expected" "$work/plain"
mkdir -p "$second/later"
convert -size 4x4 xc:green "$second/later/new.png"
run scan --ini "$(topath "$work/s.ini")" | tr -d '\r' >"$work/again"
grep -q 'new.png$' "$work/again" && n=$(($(grep -c . "$work/got") + 1)) && [ "$(grep -c . "$work/again")" = "$n" ] ||
    { failures=$((failures + 1)); echo "FAIL a folder made later is found by the next scan"; }

[ "$failures" -eq 0 ]
