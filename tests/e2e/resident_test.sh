#!/bin/bash
# The resident program as a user meets it: corvel.exe on a Wine virtual
# desktop, clicked with xdotool, its hotkeys pressed, its menu used, and what
# the user would see checked: the desktop's pixels, the tray icon's pixels,
# the WallPaper value, the settings file, the message boxes.
#
#   resident_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE GROUP
#
# GROUP is "tray" (start-up, clicks, menu, hotkeys, viewer, slideshow, the
# icon after a shell restart) or "life" (one copy only, exit, log-off, open,
# bad settings and unwritable files). Run it inside with_desktop.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
group=$4
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
wallpaper() { value WallPaper "$(drive regget)"; }

shot() { import -display "$DISPLAY" -window root "$work/shot.png"; }
pixel() {  # pixel X Y -> "#RRGGBB" of the last shot
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
near() {  # near ACTUAL EXPECTED: EXPECTED when each channel is within 8 (JPEG), else ACTUAL
    local a=${1#\#} e=${2#\#} i d
    for i in 0 2 4; do
        d=$(( 16#${a:$i:2} - 16#${e:$i:2} ))
        [ "${d#-}" -le 8 ] || { echo "$1"; return; }
    done
    echo "$2"
}
# The first tray icon sits 10 px from the right and bottom edges.
icon() {  # icon NAME: saves the icon's 16x16 square of the last shot
    convert "$work/shot.png" -crop 16x16+1006+750 +repage "$work/icon-$1.png"
}
same_icon() {  # same_icon A B -> yes/no
    local diff
    diff=$(compare -metric AE "$work/icon-$1.png" "$work/icon-$2.png" null: 2>&1 || true)
    [ "$diff" = 0 ] && echo yes || echo no
}
colours() { convert "$work/icon-$1.png" -format %k info:; }  # distinct colours of a saved icon
red_pixels() {  # the strongly red pixels of a saved icon: the pause bars
    convert "$work/icon-$1.png" -fx 'r>0.7 && g<0.3 && b<0.3 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}
wait_stamp_change() {  # wait_stamp_change OLD SECONDS -> the new stamp, or OLD
    local s
    for _ in $(seq $(($2 * 10))); do
        s=$(bitmap_stamp)
        [ "$s" != "$1" ] && { sleep 0.5; echo "$s"; return; }
        sleep 0.1
    done
    echo "$1"
}

# Solid pictures written by ImageMagick, one per format the program reads.
pics=$work/pics
# One picture per folder, so that the order of the list is the order of the
# folders whatever order the file system lists names in.
mkdir -p "$pics/a" "$pics/b" "$pics/c" "$work/temp"
convert -size 64x48 xc:'#FF0000' "$pics/a/red.png"
convert -size 64x48 xc:'#00FF00' "$pics/b/green.jpg"
convert -size 64x48 xc:'#0000FF' "$pics/c/blue.bmp"
convert -size 64x48 xc:'#FFFF00' "$pics/yellow.png"

app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
pids=()
finish() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    # For a look at what the test saw: CORVELLA_E2E_KEEP=DIR keeps the shots.
    if [ -n "${CORVELLA_E2E_KEEP:-}" ]; then mkdir -p "$CORVELLA_E2E_KEEP" && cp "$work"/*.png "$CORVELLA_E2E_KEEP/"; fi
}
trap finish EXIT

settings() {  # settings [KEY=VALUE ...]: default.ini with the three folders
    {
        printf '[FilePath]\r\n0=%s\r\n1=%s\r\n2=%s\r\n' "$(winpath "$pics/a")" "$(winpath "$pics/b")" "$(winpath "$pics/c")"
        printf '[HotKey]\r\nLOWORD2=78\r\nHIWORD2=3\r\nLOWORD6=86\r\nHIWORD6=3\r\n'
        printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nszTempPath=%s\r\n' "$(winpath "$work/temp/")"
        for kv in "$@"; do printf '%s\r\n' "$kv"; done
    } >"$app/default.ini"
}
start() {  # starts corvel.exe and waits for its main window
    (cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
    pids+=($!)
    started=$(value status "$(drive wait-main 30)")
}
stop() {  # the exit command, then waits for the program to end
    drive command ID_EXIT >/dev/null
    value status "$(drive wait-exit 30)"
}
messagebox() { drive messagebox; }
# The pixel at X Y of a new shot is COLOUR.
shows() { shot && [ "$(pixel "$1" "$2")" = "$3" ]; }
# The WallPaper value names the bitmap in the working folder.
records_bitmap() { [ "$(wallpaper)" = "$(winpath "$work/temp/")corvella.bmp" ]; }
# The colour at 10,10 of a bitmap the program wrote. Its composed bitmap
# leaves the header's file-size field 0, which ImageMagick refuses unless
# told to pass over it.
bitmap_pixel() {
    convert -define bmp:ignore-filesize=true "$1" -crop 1x1+10+10 -depth 8 txt:- | sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
# yes when a 24-bit bitmap holds every row its header announces.
bitmap_whole() {
    local w h bits
    w=$(od -An -t d4 -j 18 -N 4 "$1" | tr -d ' ')
    h=$(od -An -t d4 -j 22 -N 4 "$1" | tr -d ' ')
    bits=$(od -An -t u2 -j 28 -N 2 "$1" | tr -d ' ')
    [ "$bits" = 24 ] && [ "$(stat -c %s "$1")" = $((54 + (w * 3 + 3) / 4 * 4 * ${h#-})) ] && echo yes || echo no
}
program_gone() { [ "$(value status "$(drive wait-exit 1)")" = 0 ]; }
# Focus the virtual desktop so that xdotool's keys reach Wine.
focus_desktop() {
    local w
    w=$(xdotool search --name 'Wine desktop' | head -n 1 || true)
    [ -z "$w" ] || xdotool windowfocus --sync "$w" 2>/dev/null || true
}
blue='#0000FF' red='#FF0000' green='#00FF00' yellow='#FFFF00'

if [ "$group" = tray ]; then
    # No settings file beside the program: the welcome comes first, in the
    # language of the locale the test runs in (English: no Japanese locale
    # is asked for), before the icon.
    rm -f "$app/default.ini" "$app/public.dat"
    (cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
    pids+=($!)
    # The first program of a fresh copy of the prefix starts slowly on a busy
    # machine: Wine sets up its fonts then.
    box=
    for _ in $(seq 300); do box=$(messagebox); [ "$(value count "$box")" -ge 1 ] 2>/dev/null && break; sleep 0.2; done
    check "first start shows the welcome" yes "$(grep -q 'This message appears only the first time Corvella starts' <<<"$box" && echo yes || echo no)"
    check "the welcome is titled with the application title" Corvella "$(value dialog "$box" | sed -n 's/.* caption=//p')"
    # A box owned by the hidden main window would have no taskbar button.
    check "the welcome has no owner" 0x0 "$(value owner "$box")"
    drive press IDOK >/dev/null
    check "after the welcome the program runs" 0 "$(value status "$(drive wait-main 60)")"
    check "exit ends it" 0 "$(stop)"
    check "the first exit creates default.ini" yes "$([ -s "$app/default.ini" ] && echo yes || echo no)"

    # Start-up change to the first file of the order: red, fitted.
    settings bChangeWhenStart=1 bAutoChangeWhenStart=1
    start
    check "starts" 0 "$started"
    # The main window comes before the start-up change is done.
    wait_for 60 records_bitmap || true
    check "start-up change records the bitmap" "$(winpath "$work/temp/")corvella.bmp" "$(wallpaper)"
    wait_for 60 shows 300 300 "$red" || true
    check "start-up change shows on the desktop" "$red" "$(pixel 300 300)"
    icon normal
    check "the icon is in the notification area" yes "$([ "$(colours normal)" -gt 8 ] && echo yes || echo no)"

    # A left click pauses: the icon changes to the paused image; a second
    # click brings the first image back.
    xdotool mousemove 1014 758 click 1
    sleep 1.5
    xdotool mousemove 500 300
    sleep 0.5
    shot; icon paused
    check "left click shows the paused icon" no "$(same_icon normal paused)"
    check "the paused icon has its red bars" yes "$([ "$(red_pixels paused)" -gt 20 ] && echo yes || echo no)"
    check "the running icon has none" 0 "$(red_pixels normal)"
    xdotool mousemove 1014 758 click 1
    sleep 1.5
    xdotool mousemove 500 300
    sleep 0.5
    shot; icon again
    check "a second click resumes" yes "$(same_icon normal again)"

    # A middle click changes to the next file.
    before=$(bitmap_stamp)
    xdotool mousemove 1014 758 click 2
    wait_stamp_change "$before" 10 >/dev/null
    xdotool mousemove 500 300
    sleep 1
    shot
    check "middle click changes the desktop" "$green" "$(near "$(pixel 300 300)" "$green")"

    # A right click opens the menu; clicking its item 壁紙をｸﾘｱ clears. (Wine's
    # menus do not take keys sent with xdotool, so the item is clicked: it is
    # the ninth row, 124 px below the menu's top with the test prefix's font.)
    xdotool mousemove 1014 758 click 3
    sleep 1.5
    menu=$(drive windows | grep 'visible=1.*class=#32768' || true)
    check "right click opens the menu" yes "$([ -n "$menu" ] && echo yes || echo no)"
    shot
    convert "$work/shot.png" -crop 170x215+858+536 +repage "$work/menu.png"
    rect=$(sed -n 's/.* rect=\([-0-9,]*\) .*/\1/p' <<<"$menu")
    IFS=, read -r left top _ _ <<<"${rect:-0,0,0,0}"
    xdotool mousemove $((left + 40)) $((top + 124)) click 1
    sleep 2
    check "the menu's clear empties the value" "" "$(wallpaper)"
    check "the menu's clear deletes the bitmap" none "$(bitmap_stamp)"
    check "the menu has closed" no "$(drive windows | grep -q 'visible=1.*class=#32768' && echo yes || echo no)"

    # A real hotkey: Ctrl+Alt+N is the next wallpaper.
    before=$(bitmap_stamp)
    focus_desktop
    xdotool key ctrl+alt+n
    if [ "$(wait_stamp_change "$before" 5)" = "$before" ]; then
        focus_desktop
        xdotool key ctrl+alt+n
        wait_stamp_change "$before" 5 >/dev/null
    fi
    sleep 1
    shot
    check "the next-wallpaper hotkey changes the desktop" "$blue" "$(pixel 300 300)"

    # The viewer hotkey covers the screen; a key closes it and the window
    # that had the foreground gets it back.
    "$WINE" "$driver" own-window 60 editor </dev/null >/dev/null 2>&1 &
    pids+=($!)
    sleep 2
    drive setfocus-window editor >/dev/null
    # Disabled, the window never gets the foreground back from the system on
    # its own; only the viewer's hand-back gives it.
    drive enable-window editor 0 >/dev/null
    focus_desktop
    xdotool key ctrl+alt+v
    # On a busy machine the key can come before the desktop has the focus;
    # it is pressed once more if no viewer shows within five seconds.
    viewer=no
    for i in $(seq 25); do
        if drive windows | grep -q 'visible=1 rect=0,0,1024,768 class=#32770'; then viewer=yes; break; fi
        if [ "$i" = 12 ]; then focus_desktop; xdotool key ctrl+alt+v; fi
        sleep 0.4
    done
    check "the viewer covers the screen" yes "$viewer"
    focus_desktop
    xdotool key x
    sleep 1.5
    check "a key closes the viewer" no "$(drive windows | grep -q 'visible=1 rect=0,0,1024,768' && echo yes || echo no)"
    check "the foreground returns" editor "$(value title "$(drive foreground)")"

    # The slideshow changes every two seconds until a click on the icon.
    stop >/dev/null
    settings nSlideShowInterval=2000
    start
    drive command ID_START_SLIDESHOW >/dev/null
    s0=$(bitmap_stamp)
    s1=$(wait_stamp_change "$s0" 8)
    s2=$(wait_stamp_change "$s1" 8)
    check "the slideshow changes at its interval" yes "$([ "$s0" != "$s1" ] && [ "$s1" != "$s2" ] && echo yes || echo no)"
    # Two clicks: the first ends the slideshow (and pauses), the second resumes.
    drive tray lbuttonup >/dev/null
    drive tray lbuttonup >/dev/null
    sleep 1
    s3=$(bitmap_stamp)
    check "a tray click ends the slideshow" "$s3" "$(wait_stamp_change "$s3" 6)"

    # A shell that starts again has forgotten the icon; when it announces
    # itself, the program adds the icon again.
    xdotool mousemove 500 300
    drive tray-forget >/dev/null
    sleep 1.5
    shot; icon forgotten
    check "the forgotten icon is gone" yes "$([ "$(colours forgotten)" -le 2 ] && echo yes || echo no)"
    drive broadcast-taskbarcreated >/dev/null
    sleep 1.5
    shot; icon restored
    check "the icon is there again after TaskbarCreated" yes "$(same_icon normal restored)"
    check "exit ends the program" 0 "$(stop)"
fi

if [ "$group" = life ]; then
    # One copy only: the second start leaves without a window or an icon,
    # and writes nothing.
    settings bDisableSecondExe=1
    start
    check "first copy starts" 0 "$started"
    cp "$app/default.ini" "$work/before.ini"
    (cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
    second=$!
    for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.2; done
    check "the second copy has ended" no "$(kill -0 "$second" 2>/dev/null && echo yes || echo no)"
    check "one main window" 1 "$(value count "$(drive main)")"
    check "the second copy wrote nothing" yes "$(cmp -s "$app/default.ini" "$work/before.ini" && echo yes || echo no)"

    # Exit writes every group of the settings file and the pointer file.
    rm -f "$app/public.dat"
    check "exit ends the program" 0 "$(stop)"
    # Groups of empty lists have no keys and so no header.
    for g in Software FilePath HotKey TimeChange app; do
        check "exit writes [$g]" yes "$(grep -q "^\[$g\]" "$app/default.ini" && echo yes || echo no)"
    done
    check "exit keeps the settings" yes "$(grep -q '^bDisableSecondExe=1' "$app/default.ini" && echo yes || echo no)"
    check "exit writes public.dat" "szDefaultIniFileName=$(winpath "$app/default.ini")" \
        "$(sed -n 's/\r$//; s/^szDefaultIniFileName=/&/p' "$app/public.dat")"

    # Open refuses a document that is not a settings file and leaves it as
    # it was.
    settings
    start
    printf 'Dear friend,\r\nthis is a letter, not settings.\r\n' >"$work/letter.txt"
    cp "$work/letter.txt" "$work/letter.orig"
    drive command ID_OPEN_SETTINGS_FILE >/dev/null
    drive filedialog "$(winpath "$work/letter.txt")" >/dev/null
    box=
    for _ in $(seq 50); do box=$(messagebox); [ "$(value count "$box")" -ge 1 ] 2>/dev/null && break; sleep 0.2; done
    check "open refuses the letter with a message" yes "$(grep -q 'is not a Corvella settings file' <<<"$box" && echo yes || echo no)"
    drive press IDOK >/dev/null
    check "exit after the refusal" 0 "$(stop)"
    check "the letter is untouched" yes "$(cmp -s "$work/letter.txt" "$work/letter.orig" && echo yes || echo no)"
    check "the settings file stays current" "szDefaultIniFileName=$(winpath "$app/default.ini")" \
        "$(sed -n 's/\r$//; s/^szDefaultIniFileName=/&/p' "$app/public.dat")"

    # A file named on the command line: one that cannot be read is reported
    # and ends the program; a readable one leads to the open dialog, whose
    # settings are read while default.ini stays the settings file.
    settings
    cp "$app/default.ini" "$work/before.ini"
    (cd "$app" && exec "$WINE" corvel.exe missing.dat </dev/null >/dev/null 2>&1) &
    named=$!
    pids+=($named)
    box=
    for _ in $(seq 75); do box=$(messagebox); [ "$(value count "$box")" -ge 1 ] 2>/dev/null && break; sleep 0.2; done
    check "a named file that cannot be read is reported" yes \
        "$(grep -q 'Cannot open the file.*missing.dat' <<<"$box" && echo yes || echo no)"
    drive press IDOK >/dev/null
    for _ in $(seq 50); do kill -0 "$named" 2>/dev/null || break; sleep 0.2; done
    check "and the program ends" no "$(kill -0 "$named" 2>/dev/null && echo yes || echo no)"
    check "without writing the settings" yes "$(cmp -s "$app/default.ini" "$work/before.ini" && echo yes || echo no)"
    printf '[app]\r\nnTimeSpan=123000\r\n' >"$work/chosen.ini"
    (cd "$app" && exec "$WINE" corvel.exe "$(winpath "$work/letter.txt")" </dev/null >/dev/null 2>&1) &
    pids+=($!)
    drive filedialog "$(winpath "$work/chosen.ini")" >/dev/null
    started=$(value status "$(drive wait-main 30)")
    check "a readable named file leads to the open dialog" 0 "$started"
    check "exit after the named file" 0 "$(stop)"
    check "the settings chosen there are read" 123000 "$(sed -n 's/\r$//; s/^nTimeSpan=//p' "$app/default.ini")"
    check "and default.ini stays the settings file" "szDefaultIniFileName=$(winpath "$app/default.ini")" \
        "$(sed -n 's/\r$//; s/^szDefaultIniFileName=/&/p' "$app/public.dat")"

    # Log-off: the settings are written in full, and the shutdown change
    # records the named picture for the next log-on without showing it.
    settings bChangeWhenEnd=1 bAutoChangeWhenEnd=0 "szFileWhenEnd=$(winpath "$pics/yellow.png")" \
        bChangeWhenStart=1 bAutoChangeWhenStart=1
    start
    # The start-up change is done when the desktop shows its picture.
    wait_for 60 shows 300 300 "$red" || true
    shown=$(pixel 300 300)
    rm -f "$app/public.dat"
    printf '[FilePath]\r\n0=C:\\removed\r\n' >"$app/default.ini"
    "$WINE" wineboot -e </dev/null >/dev/null 2>&1 || true
    # The end of the session is handled, and nothing more written, once the
    # program has ended.
    check "log-off ends the program" 0 "$(value status "$(drive wait-exit 60)")"
    check "log-off writes the settings" yes "$(grep -q '^\[app\]' "$app/default.ini" && echo yes || echo no)"
    check "log-off writes the sources in full" no "$(grep -q 'removed' "$app/default.ini" && echo yes || echo no)"
    check "log-off writes public.dat" yes "$([ -s "$app/public.dat" ] && echo yes || echo no)"
    check "the shutdown change is recorded" "$(winpath "$work/temp/")corvella.bmp" "$(wallpaper)"
    check "the recorded bitmap is the shutdown picture" "$yellow" "$(bitmap_pixel "$work/temp/corvella.bmp")"
    check "the recorded bitmap is whole" yes "$(bitmap_whole "$work/temp/corvella.bmp")"
    check "the start-up picture was shown before" "$red" "$shown"

    # Nonsense in every key: the program starts with what it can use.
    {
        printf '[FilePath]\r\n0=\x81\x20\xff\xfe\r\n1=%s\r\n' "$(winpath "$pics/a")"
        printf '[HotKey]\r\nLOWORD0=999999\r\nHIWORD0=-7\r\nLOWORD1=abc\r\nHIWORD1=0x7fffffff\r\n'
        printf '[TimeChange]\r\nsize=99999999\r\n[Clock0]\r\nhour=77\r\nminute=-3\r\n'
        printf '[app]\r\nnTimeSpan=99999999999999\r\nnTurn=77\r\nnIndex=-999\r\nnResizeMethod=42\r\n'
        printf 'nTileStartPoint=-1\r\nnShikii=1000\r\nszTempPath=\x81\r\nbChangeWhenStart=1\r\n'
    } >"$app/default.ini"
    start
    check "nonsense settings: the program starts" 0 "$started"
    sleep 2
    check "nonsense settings: no message" 0 "$(value count "$(messagebox)")"
    check "nonsense settings: exit" 0 "$(stop)"
    check "nonsense settings: the file is written whole" yes \
        "$(grep -q '^bEnableAutoChange=' "$app/default.ini" && echo yes || echo no)"

    # A pointer file that cannot be written (a folder in its place) and a
    # vanished working folder: a message at exit, the settings still written,
    # and changes made in the system's temporary folder.
    settings "szTempPath=$(winpath "$work/gone/")"
    rm -f "$app/public.dat"
    mkdir "$app/public.dat"
    start
    drive command ID_NEXT_WALLPAPER >/dev/null
    in_system_temp() { wallpaper | grep -qi 'temp\\corvella.bmp'; }
    wait_for 60 in_system_temp || true
    check "a vanished working folder gives way to the temporary folder" yes \
        "$(wallpaper | grep -qi 'temp\\corvella.bmp' && echo yes || echo no)"
    drive command ID_EXIT >/dev/null
    box=
    for _ in $(seq 50); do box=$(messagebox); [ "$(value count "$box")" -ge 1 ] 2>/dev/null && break; sleep 0.2; done
    check "an unwritable public.dat is reported" yes "$(grep -q 'Could not record where the settings file is' <<<"$box" && echo yes || echo no)"
    drive press IDOK >/dev/null
    check "then the program ends" 0 "$(value status "$(drive wait-exit 30)")"
    check "the settings are written all the same" yes "$(grep -q '^\[app\]' "$app/default.ini" && echo yes || echo no)"
    rmdir "$app/public.dat"

    # A read-only settings file at exit: either it is replaced whole, or it
    # stays as it was and the user is told; never half a file.
    settings
    cp "$app/default.ini" "$work/ro.orig"
    "$WINE" cmd /c attrib +r "$(winpath "$app/default.ini")" </dev/null >/dev/null 2>&1 || true
    start
    drive command ID_EXIT >/dev/null
    # Either a message box comes, or the program ends without one.
    told_or_gone() { box_shown 'Could not save the settings file' || program_gone; }
    wait_for 60 told_or_gone || true
    box=$(messagebox)
    if [ "$(value count "$box")" -ge 1 ] 2>/dev/null; then
        check "a read-only settings file is reported" yes "$(grep -q 'Could not save the settings file' <<<"$box" && echo yes || echo no)"
        drive press IDOK >/dev/null
        check "the read-only file stays as it was" yes "$(cmp -s "$app/default.ini" "$work/ro.orig" && echo yes || echo no)"
    else
        check "a read-only settings file is replaced whole" yes "$(grep -q '^bEnableAutoChange=' "$app/default.ini" && echo yes || echo no)"
    fi
    check "the program ends" 0 "$(value status "$(drive wait-exit 30)")"
fi

[ "$failures" -eq 0 ]
