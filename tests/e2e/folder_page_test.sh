#!/bin/bash
# The folder list page of the running program: a list file read through the
# file dialog, written back out, applied, and confirmed with OK; the settings
# file and the wallpaper show what the page did.
#
#   folder_page_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE
#
# Run it inside with_desktop.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
apply_enabled() { [ "$(value enabled "$(drive sheet apply-enabled)")" = 1 ]; }
# The stamp is read anew at each poll of a wait: a change that finishes
# after the command has returned still counts.
bitmap_changed_since() { [ "$(bitmap_stamp)" != "$1" ]; }
# Whether the next-wallpaper command writes a new bitmap within the seconds
# given (it does nothing while the wallpaper list is empty): long enough for
# a busy machine where a change is expected, the few seconds a change takes
# where none is.
next_changes() {
    local before
    before=$(bitmap_stamp)
    drive command ID_NEXT_WALLPAPER >/dev/null
    if wait_for "$1" bitmap_changed_since "$before"; then echo yes; else echo no; fi
}

# The only source starts empty and gets its picture once the program has
# scanned it, so only a rebuilt wallpaper list knows the picture.
pics=$work/pics
mkdir -p "$pics/late" "$pics/b" "$work/temp"
convert -size 64x48 xc:'#0000FF' "$pics/b/blue.bmp"
late=$(winpath "$pics/late")
b=$(winpath "$pics/b")
app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
{
    printf '[FilePath]\r\n0=%s\r\n' "$late"
    printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nszTempPath=%s\r\n' "$(winpath "$work/temp/")"
} >"$app/default.ini"
# A list file of the past: C:\Café\Ürlaub in code page 1252, the ANSI code
# page of the test's English locale. It is read in that code page and
# written back in UTF-8.
legacy='C:\\Caf\xe9\\\xdcrlaub'
utf8='C:\\Café\\Ürlaub'
printf "$legacy"'\r\n%s\n' "$b" >"$work/in.lst"

start_program
convert -size 64x48 xc:'#FF0000' "$pics/late/red.png"

# Apply with only another page changed leaves the wallpaper list alone.
drive command ID_SHOW_SETTINGS >/dev/null
wait_for 10 sheet_shown 1
drive sheet page 10 >/dev/null
drive sheet set IDC_SLIDESHOW_INTERVAL 2500 >/dev/null
drive sheet apply >/dev/null
sleep 1
drive sheet cancel >/dev/null
wait_for 10 sheet_shown 0
check "Apply without a folder change does not rebuild the list" no "$(next_changes 5)"

# Add from a list file (code page 1252, a CRLF and a bare LF line end), Apply:
# the list is rebuilt and finds the picture that came late.
drive command ID_SHOW_SETTINGS >/dev/null
wait_for 10 sheet_shown 1
drive sheet command ID_FOLDER_IMPORT_ADD >/dev/null
drive filedialog "$(winpath "$work/in.lst")" >/dev/null
check "adding from a list file enables Apply" yes "$(wait_for 10 apply_enabled && echo yes || echo no)"
drive sheet apply >/dev/null
sleep 1
check "Apply with the folder page changed rebuilds the list" yes "$(next_changes 20)"

# Export to a file that does not exist yet: every item with CR LF.
drive sheet command ID_FOLDER_EXPORT >/dev/null
drive filedialog "$(winpath "$work/out.lst")" >/dev/null
wait_for 10 test -s "$work/out.lst" || true
printf '%s\r\n'"$utf8"'\r\n%s\r\n' "$late" "$b" >"$work/expected.lst"
check "export writes the items in UTF-8 with CR LF" yes "$(cmp -s "$work/out.lst" "$work/expected.lst" && echo yes || echo no)"
check "no message box is open beside the sheet" 1 "$(value count "$(drive messagebox)")"

# The same list once more, then the duplicates deleted, a descending sort
# and the top row moved down: the items are now b, late and the legacy
# path (C: sorts before Z:, b before late).
drive sheet command ID_FOLDER_IMPORT_ADD >/dev/null
drive filedialog "$(winpath "$work/in.lst")" >/dev/null
sleep 1
drive sheet command ID_FOLDER_DELETE_DUPLICATES >/dev/null
check "deleting duplicates asks first" yes "$(wait_for 10 box_shown 'Remove every duplicate item from the list?' && echo yes || echo no)"
drive press IDYES >/dev/null
sleep 0.5
drive sheet command ID_FOLDER_SORT_DESCENDING >/dev/null
sleep 0.5
rect=$(value rect "$(drive sheet get IDC_FOLDERS_LIST)")
IFS=, read -r left top _ _ <<<"${rect:-0,0,0,0}"
# Below the column header, the first row of 9-point text.
xdotool mousemove $((left + 40)) $((top + 30)) click 1
sleep 0.5
drive sheet click IDC_FOLDERS_DOWN >/dev/null

# OK: the sources reach the settings file byte for byte.
drive sheet ok >/dev/null
wait_for 10 sheet_shown 0
printf '0=%s\r\n1=%s\r\n2='"$utf8"'\r\n' "$b" "$late" >"$work/expected.ini"
LC_ALL=C sed -n '/^\[FilePath\]/,/^\[/p' "$app/default.ini" | LC_ALL=C grep -av '^\[' >"$work/got.ini" || true
check "OK writes the sources in UTF-8" yes "$(cmp -s "$work/got.ini" "$work/expected.ini" && echo yes || echo no)"

# The top row's source takes its subfolders, through the page menu's mark:
# OK stores it in its own group under the row's number, and the rebuilt list
# has the picture of a subfolder made just now. The mark set a second time
# on the same row clears it again.
mkdir -p "$pics/b/sub"
convert -size 64x48 xc:'#00FF00' "$pics/b/sub/green.bmp"
subfolders() { LC_ALL=C sed -n '/^\[FilePathSubfolders\]/,/^\[/p' "$app/default.ini" | LC_ALL=C grep -av '^\[' | tr -d '\r' || true; }
mark_top_row() {
    drive command ID_SHOW_SETTINGS >/dev/null
    wait_for 10 sheet_shown 1
    rect=$(value rect "$(drive sheet get IDC_FOLDERS_LIST)")
    IFS=, read -r left top _ _ <<<"${rect:-0,0,0,0}"
    xdotool mousemove $((left + 40)) $((top + 30)) click 1
    sleep 0.5
    drive sheet command ID_FOLDER_WITH_SUBFOLDERS >/dev/null
    wait_for 10 apply_enabled || true
    drive sheet ok >/dev/null
    wait_for 10 sheet_shown 0
}
mark_top_row
check "the mark stores the top row's source with its subfolders" "0=1" "$(subfolders)"
check "the folder paths stay as they were" yes "$(cmp -s "$work/got.ini" <(LC_ALL=C sed -n '/^\[FilePath\]/,/^\[/p' "$app/default.ini" | LC_ALL=C grep -av '^\[') && echo yes || echo no)"
# The first pixel of the bitmap's first row in the file, read from its
# header's offset (ImageMagick refuses the size field the program writes).
first_pixel() {
    python3 -c 'import struct,sys; b=open(sys.argv[1],"rb").read(); o=struct.unpack_from("<I",b,10)[0]; print("#%02X%02X%02X" % (b[o+2], b[o+1], b[o]))' "$1" 2>/dev/null
}
found_green=no
for _ in 1 2 3 4 5 6; do
    drive command ID_NEXT_WALLPAPER >/dev/null
    sleep 1
    [ "$(first_pixel "$work/temp/corvella.bmp")" = '#00FF00' ] && { found_green=yes; break; }
done
check "the rebuilt list has the subfolder's picture" yes "$found_green"
mark_top_row
check "the mark set again clears it" "" "$(subfolders)"

drive command ID_EXIT >/dev/null
check "exit" 0 "$(value status "$(drive wait-exit 30)")"
[ "$failures" -eq 0 ]
