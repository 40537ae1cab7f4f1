#!/bin/bash
# Tests the end-to-end driver against a stand-in for the resident program:
# every message the driver posts must arrive at the stand-in's main window
# (it logs them), and what the stand-in shows (a message box, an open dialog,
# a full-screen window) must be read and answered by the driver.
#
#   driver_test.sh WINE_RUN DRIVER_EXE STANDIN_EXE
#
# Run it inside with_desktop.sh, which gives it an Xvfb display, a Wine
# prefix and a virtual desktop of its own.
set -euo pipefail
wine_run=$1
driver=$2
standin=$3
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2" | head -n 1; }

log=$work/standin.log
: >"$log"
logged() {  # waits up to 10 s for the line in the stand-in's log
    for _ in $(seq 100); do
        grep -qxF -- "$1" "$log" && { echo yes; return; }
        sleep 0.1
    done
    echo no
}

# The driver looks for corvel.exe; the stand-in takes that name.
cp "$standin" "$work/corvel.exe"
standin_pids=()
start_standin() {
    "$WINE" "$work/corvel.exe" "$(winpath "$log")" </dev/null >/dev/null 2>&1 &
    standin_pids+=($!)
}
own_pids=()
finish() {
    for pid in "${standin_pids[@]}" "${own_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap finish EXIT

# Without the program the messages have nowhere to go.
out=$(drive hotkey 1)
check "no main window: hotkey fails" 1 "$(value status "$out")"
check "no main window: count" 0 "$(value count "$(drive main)")"

start_standin
out=$(drive wait-main 20)
check "wait-main finds the window" 0 "$(value status "$out")"
check "the stand-in has started" yes "$(logged started)"
main_hwnd=$(field hwnd "$out")
out=$(drive main)
check "main counts one window" 1 "$(value count "$out")"
check "main names its window" "$main_hwnd" "$(field hwnd "$out")"

# The tray notification carries icon id 1 and the mouse message.
for case in "lbuttonup 514" "lbuttondblclk 515" "rbuttonup 517" "mbuttonup 520" "0x200 512"; do
    set -- $case
    drive tray "$1" >/dev/null
    check "tray $1" yes "$(logged "tray 1 $2")"
done
check "an unknown mouse message is a usage error" 2 "$(value status "$(drive tray wheel)")"
drive hotkey 6 >/dev/null
check "hotkey" yes "$(logged "hotkey 6")"
drive command 32775 >/dev/null
check "command" yes "$(logged "command 32775")"
# A name of resource.h stands for its number: the stand-in logs the number
# the driver posted.
drive command ID_PREVIOUS_WALLPAPER >/dev/null
check "command by name" yes "$(logged "command 32776")"
check "an unknown name is a usage error" 2 "$(value status "$(drive command ID_NO_SUCH_COMMAND)")"
drive broadcast-taskbarcreated >/dev/null
check "TaskbarCreated reaches the main window" yes "$(logged taskbarcreated)"

out=$(drive windows)
line=$(grep 'class=CorvellaMainFrame' <<<"$out" || true)
check "windows lists the hidden main window" "0" "$(field visible "$line")"
check "windows reads the main window's title" "Corvella" "${line##*title=}"

# A message box: caption, text with its line break, buttons; then No.
drive command 1001 >/dev/null
for _ in $(seq 50); do
    out=$(drive messagebox)
    [ "$(value count "$out")" = 1 ] && break
    sleep 0.1
done
check "messagebox caption" "Corvella" "$(sed -n 's/^dialog=[^ ]* caption=//p' <<<"$out")"
check "messagebox owner" "$main_hwnd" "$(value owner "$out")"
check "messagebox text" 'ファイルリストを更新しますか？\n二行目' "$(value text "$out")"
check "messagebox lists Yes" 1 "$(grep -c '^button=6 ' <<<"$out" || true)"
check "press of a button the box does not show fails" 1 "$(value status "$(drive press 1)")"
drive press IDNO >/dev/null
check "press No ends the box with No" yes "$(logged "messagebox 7")"

# The open dialog takes the typed path and OK.
drive command 1002 >/dev/null
out=$(drive filedialog 'C:\windows\win.ini')
check "filedialog found the dialog" 0 "$(value status "$out")"
check "filedialog typed the path" 'C:\windows\win.ini' "$(value set "$out")"
check "the dialog returned the path" yes "$(logged 'open C:\windows\win.ini')"

# The foreground goes to a full-screen window and comes back to the window
# that had it, here the driver's own. Which window the system activates by
# itself when a window closes varies, but it is never a disabled one: the
# driver's window is disabled while the full-screen window is open, so only
# a hand-back on purpose makes it the foreground again.
"$WINE" "$driver" own-window 120 </dev/null >/dev/null 2>&1 &
own_pids+=($!)
focus_own() {
    local out
    for _ in $(seq 50); do
        out=$(drive setfocus-window corvella-driver-window)
        [ "$(value status "$out")" = 0 ] && break
        sleep 0.1
    done
    value foreground "$out"
}
full_screen() {  # full_screen COMMAND: opens it from the driver's window; prints its handle
    local out
    drive enable-window corvella-driver-window 1 >/dev/null
    focus_own >/dev/null
    drive enable-window corvella-driver-window 0 >/dev/null
    drive command "$1" >/dev/null
    for _ in $(seq 100); do
        out=$(drive foreground)
        [ "$(value class "$out")" = CorvellaStandinViewer ] && break
        sleep 0.1
    done
    value hwnd "$out"
}

check "the driver's window can take the foreground" 1 "$(focus_own)"
check "foreground reads it" corvella-driver-window "$(value title "$(drive foreground)")"
viewer=$(full_screen 1003)
out=$(drive foreground)
check "foreground is the full-screen window" CorvellaStandinViewer "$(value class "$out")"
check "foreground names its program" corvel.exe "$(value exe "$out")"
line=$(grep 'class=CorvellaStandinViewer' <<<"$(drive windows)" || true)
check "windows shows it covering the desktop" "1 0,0,1024,768" "$(field visible "$line") $(field rect "$line")"
drive post "$viewer" 0x100 0x20 0 >/dev/null
check "a key closes it" yes "$(logged "fullscreen closed")"
sleep 0.5
check "the foreground is handed back" corvella-driver-window "$(value title "$(drive foreground)")"

: >"$log"
viewer=$(full_screen 1004)
drive post "$viewer" 0x100 0x20 0 >/dev/null
check "a key closes the one without a return window" yes "$(logged "fullscreen closed")"
sleep 0.5
title=$(value title "$(drive foreground)")
check "without a hand-back the disabled window stays in the background" no \
    "$([ "$title" = corvella-driver-window ] && echo yes || echo no)"
for pid in "${own_pids[@]}"; do kill "$pid" 2>/dev/null || true; done

# A second copy makes two main windows: messages for "the" main window are
# refused, and post reaches one window by its handle.
start_standin
for _ in $(seq 100); do
    [ "$(value count "$(drive main)")" = 2 ] && break
    sleep 0.1
done
check "main counts two windows" 2 "$(value count "$(drive main)")"
check "with two main windows a command is refused" 1 "$(value status "$(drive command 1)")"
second=$(drive main | grep '^hwnd=' | grep -v "hwnd=$main_hwnd " | sed 's/^hwnd=\([^ ]*\).*/\1/')
drive post "$second" 0x111 32796 0 >/dev/null
for _ in $(seq 100); do
    [ "$(value count "$(drive main)")" = 1 ] && break
    sleep 0.1
done
check "post ended the second copy" "$main_hwnd" "$(field hwnd "$(drive main)")"

"$WINE" reg add 'HKCU\Control Panel\Desktop' /v WallPaper /d 'C:\pictures\corvella.bmp' /f </dev/null >/dev/null 2>&1
check "regget" 'C:\pictures\corvella.bmp' "$(value WallPaper "$(drive regget)")"
# A Wine virtual desktop is one monitor of the desktop's size.
out=$(drive monitors)
check "monitors lists the desktop as the primary" "monitor=1024x768+0+0 primary=1" "$(grep '^monitor=' <<<"$out")"
check "monitors counts one" 1 "$(value count "$out")"

drive command 32796 >/dev/null
out=$(drive wait-exit 20)
check "wait-exit sees the program end" 0 "$(value status "$out")"
check "no main window is left" 0 "$(value count "$(drive main)")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; stand-in log:"; cat "$log"
    exit 1
fi
echo "all checks passed"
