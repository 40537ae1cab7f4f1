#!/bin/bash
# Settings pages 2 and 3 of the running program: the excluded programs, the
# program after a change, the processor limit, and timed changes made in
# their editor and deleted again; the settings file shows what was stored.
#
#   condition_pages_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE
#
# Run it inside with_desktop.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
editor_shown() { [ "$(value status "$(drive dialog 定時変更 get IDOK)")" = 0 ]; }
editor_gone() { ! editor_shown; }
# The lines of one group of the settings file, CRs taken off.
group() { LC_ALL=C sed 's/\r$//' "$app/default.ini" | LC_ALL=C awk -v g="[$1]" '$0 == g { on = 1; next } /^\[/ { on = 0 } on && NF'; }

app=$work/app
progs=$work/progs
mkdir -p "$app" "$progs" "$work/temp"
cp "$corvel" "$app/corvel.exe"
: >"$progs/b.exe"
: >"$progs/other.exe"
prog() { winpath "$progs/$1"; }
# C:\ソフト.exe in Shift-JIS: the second byte of ソ is a backslash.
sjis='C:\\\x83\x5c\x83\x74\x83\x67.exe'
{
    printf '[app]\r\nnTimeSpan=600000\r\nszTempPath=%s\r\n' "$(winpath "$work/temp/")"
    printf 'bChangeAndExecute=1\r\nszChangeAndExecutePath=C:\\old.exe\r\nszChangeAndExecuteCommandLine=/x\r\n'
    printf '[Invalid soft]\r\n0=%s\r\n1='"$sjis"'\r\n2=%s\r\n' "$(prog c.exe)" "$(prog a.exe)"
    printf '[TimeChange]\r\nsize=1\r\n[Clock0]\r\nhour=10\r\nminute=0\r\nauto=1\r\npath=\r\n'
} >"$app/default.ini"

start_program
drive command ID_SHOW_SETTINGS >/dev/null
wait_for 15 sheet_shown 1

# Settings 2: the list and its buttons follow their box; a program is added
# through the file dialog; browsing for the program keeps the command line.
drive sheet page 2 >/dev/null
check "the excluded programs start disabled" "0 0" \
    "$(value enabled "$(drive sheet get IDC_SETTINGS2_EXCLUDED_LIST)") $(value enabled "$(drive sheet get IDC_SETTINGS2_EXCLUDED_ADD)")"
drive sheet click IDC_SETTINGS2_EXCLUDE_PROGRAMS >/dev/null
check "their box enables them" "1 1" \
    "$(value enabled "$(drive sheet get IDC_SETTINGS2_EXCLUDED_LIST)") $(value enabled "$(drive sheet get IDC_SETTINGS2_EXCLUDED_ADD)")"
# What the waits below poll: asked anew each time, not once when the wait
# starts.
apply_is_enabled() { [ "$(value enabled "$(drive sheet apply-enabled)")" = 1 ]; }
program_path_is() { [ "$(value text "$(drive sheet get IDC_SETTINGS2_PROGRAM_PATH)")" = "$1" ]; }
drive sheet command IDC_SETTINGS2_EXCLUDED_ADD >/dev/null
sleep 1
drive filedialog "$(prog b.exe)" >/dev/null
wait_for 10 apply_is_enabled || true
drive sheet set IDC_SETTINGS2_COMMAND_LINE '/quiet /now' >/dev/null
drive sheet command IDC_SETTINGS2_PROGRAM_BROWSE >/dev/null
sleep 1
drive filedialog "$(prog other.exe)" >/dev/null
wait_for 10 program_path_is "$(prog other.exe)" || true
check "browsing puts the program in its box" "$(prog other.exe)" "$(value text "$(drive sheet get IDC_SETTINGS2_PROGRAM_PATH)")"
check "and keeps the command line" '/quiet /now' "$(value text "$(drive sheet get IDC_SETTINGS2_COMMAND_LINE)")"
drive sheet click IDC_SETTINGS2_RUN_PROGRAM >/dev/null
check "the program's box off disables its path" 0 "$(value enabled "$(drive sheet get IDC_SETTINGS2_PROGRAM_PATH)")"

# Settings 3: a limit of 101 is refused when the page is left.
drive sheet page 3 >/dev/null
drive sheet click IDC_SETTINGS3_CPU_LIMIT >/dev/null
drive sheet set IDC_SETTINGS3_CPU_PERCENT 101 >/dev/null
drive sheet page 4 >/dev/null
check "a limit of 101 is refused" yes "$(wait_for 10 box_shown '1 から 100 までの整数を入力してください。' && echo yes || echo no)"
drive press IDOK >/dev/null
check "and the sheet stays on settings 3" 3 "$(value current "$(drive sheet)")"
drive sheet set IDC_SETTINGS3_CPU_PERCENT 50 >/dev/null

# Timed changes: every hour at minute 5, automatic; every day at 7:30 to a
# named file; one refused for an empty hour box, then cancelled.
check "the timed changes start disabled" 0 "$(value enabled "$(drive sheet get IDC_SETTINGS3_TIMED_ADD)")"
drive sheet click IDC_SETTINGS3_TIMED_CHANGES >/dev/null
drive sheet command IDC_SETTINGS3_TIMED_ADD >/dev/null
check "add opens the editor" yes "$(wait_for 10 editor_shown && echo yes || echo no)"
check "the editor starts with every hour" "1 0" \
    "$(value enabled "$(drive dialog 定時変更 get IDC_TIMED_HOURLY_MINUTE)") $(value enabled "$(drive dialog 定時変更 get IDC_TIMED_DAILY_HOUR)")"
drive dialog 定時変更 set IDC_TIMED_HOURLY_MINUTE 5 >/dev/null
drive dialog 定時変更 command IDOK >/dev/null
check "OK closes the editor" yes "$(wait_for 10 editor_gone && echo yes || echo no)"

drive sheet command IDC_SETTINGS3_TIMED_ADD >/dev/null
wait_for 10 editor_shown || true
drive dialog 定時変更 click IDC_TIMED_EVERY_DAY >/dev/null
drive dialog 定時変更 set IDC_TIMED_DAILY_HOUR 7 >/dev/null
drive dialog 定時変更 set IDC_TIMED_DAILY_MINUTE 30 >/dev/null
drive dialog 定時変更 click IDC_TIMED_NAMED_FILE >/dev/null
check "a named file enables its box" 1 "$(value enabled "$(drive dialog 定時変更 get IDC_TIMED_FILE)")"
drive dialog 定時変更 set IDC_TIMED_FILE 'C:\pics\morning.jpg' >/dev/null
drive dialog 定時変更 command IDOK >/dev/null
wait_for 10 editor_gone || true

drive sheet command IDC_SETTINGS3_TIMED_ADD >/dev/null
wait_for 10 editor_shown || true
drive dialog 定時変更 click IDC_TIMED_EVERY_DAY >/dev/null
drive dialog 定時変更 set IDC_TIMED_DAILY_HOUR '' >/dev/null
drive dialog 定時変更 click IDC_TIMED_EVERY_HOUR >/dev/null
drive dialog 定時変更 command IDOK >/dev/null
check "an empty hour box is refused though disabled" yes \
    "$(wait_for 10 box_shown '0 から 23 までの整数を入力してください。' && echo yes || echo no)"
drive press IDOK >/dev/null
sleep 0.5
check "the editor stays open" yes "$(editor_shown && echo yes || echo no)"
drive dialog 定時変更 command IDCANCEL >/dev/null
wait_for 10 editor_gone || true

# The rows are, from the top: every hour at 5, every day at 10:00, every day
# at 7:30. Delete the first, answering No and then Yes.
sleep 0.5
rect=$(value rect "$(drive sheet get IDC_SETTINGS3_TIMED_LIST)")
IFS=, read -r left top _ _ <<<"${rect:-0,0,0,0}"
# Below the column header, the first row of 9-point text.
xdotool mousemove $((left + 40)) $((top + 30)) click 1
sleep 0.5
drive sheet command IDC_SETTINGS3_TIMED_DELETE >/dev/null
check "delete asks first" yes "$(wait_for 10 box_shown '選択したアイテムをすべて削除します、よろしいですか？' && echo yes || echo no)"
drive press IDNO >/dev/null
sleep 0.5
drive sheet command IDC_SETTINGS3_TIMED_DELETE >/dev/null
wait_for 10 box_shown '選択したアイテムをすべて削除します' || true
drive press IDYES >/dev/null
sleep 0.5
drive sheet ok >/dev/null
check "OK closes the sheet" yes "$(wait_for 15 sheet_shown 0 && echo yes || echo no)"

# C: sorts before Z:, where the test's own files are. The file was read in
# the locale's code page, 932, and is written in UTF-8.
expected_programs=$(printf '0=C:\\ソフト.exe\n1=%s\n2=%s\n3=%s' "$(prog a.exe)" "$(prog b.exe)" "$(prog c.exe)")
check "the excluded programs are stored sorted, the Shift-JIS one in UTF-8" "$expected_programs" "$(group 'Invalid soft')"
check "the program path is stored though disabled" "$(prog other.exe)" "$(key szChangeAndExecutePath)"
check "with the command line" '/quiet /now' "$(key szChangeAndExecuteCommandLine)"
check "and the program switched off" 0 "$(key bChangeAndExecute)"
check "the excluded programs switched on" 1 "$(key bDisableInPaticularRunning)"
check "the CPU limit" "1 50" "$(key bDisableCPUUsage) $(key nDisableCPUUsage)"
check "timed changes switched on" 1 "$(key bClockChange)"
check "two timed changes are left" "size=2" "$(group TimeChange)"
check "the first, every day at 10:00, automatic" "$(printf 'hour=10\nminute=0\nauto=1\npath=')" "$(group Clock0)"
check "the second, every day at 7:30 to the file" "$(printf 'hour=7\nminute=30\nauto=0\npath=C:\\pics\\morning.jpg')" \
    "$(group Clock1)"

drive command ID_EXIT >/dev/null
check "exit" 0 "$(value status "$(drive wait-exit 30)")"
[ "$failures" = 0 ]
