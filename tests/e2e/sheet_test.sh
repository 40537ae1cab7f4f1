#!/bin/bash
# The settings sheet of the running program, driven as a user would: opened
# from the tray menu, every page visited, controls set, OK, Apply and Cancel
# pressed, and the settings file read back.
#
#   sheet_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE
#
# Run it inside with_desktop.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
wait_sheet() { wait_for 10 sheet_shown 1; }
wait_no_sheet() { wait_for 10 sheet_shown 0; }

pics=$work/pics
mkdir -p "$pics/a" "$pics/b" "$work/temp"
convert -size 64x48 xc:'#FF0000' "$pics/a/red.png"
convert -size 64x48 xc:'#0000FF' "$pics/b/blue.bmp"
app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
{
    printf '[FilePath]\r\n0=%s\r\n1=%s\r\n' "$(winpath "$pics/a")" "$(winpath "$pics/b")"
    printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nnShikii=30\r\nnSlideShowInterval=3000\r\n'
    printf 'szTempPath=%s\r\n' "$(winpath "$work/temp/")"
} >"$app/default.ini"
start_program

# The tray command opens the sheet on the folder page; a second opening, the
# settings hotkey and the about command add no window.
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
out=$(drive sheet)
check "the sheet has thirteen pages" 13 "$(value pages "$out")"
check "the tray command opens the folder page" 0 "$(value current "$out")"
check "the sheet is captioned in Japanese" 設定 "$(value caption "$out")"
drive command ID_SHOW_SETTINGS >/dev/null
drive hotkey 5 >/dev/null
drive command ID_ABOUT >/dev/null
sleep 1.5
check "no second sheet" 1 "$(value count "$(drive sheet count)")"

captions=(壁紙フォルダ設定 基本設定 設定２ 設定３ 設定４ 画像処理設定 ホットキー設定 パニックチェンジ 起動時の処理 終了時の処理 スライドショーの設定 画像一覧 情報)
for i in "${!captions[@]}"; do
    drive sheet page "$i" >/dev/null
    check "page $i is ${captions[$i]}" "${captions[$i]}" "$(value title "$(drive sheet)")"
done
check "visiting pages enables no Apply" 0 "$(value enabled "$(drive sheet apply-enabled)")"

# Set controls on several pages, then OK: the file is written at once.
drive sheet page 1 >/dev/null
drive sheet set IDC_BASIC_MINUTES 2 >/dev/null
drive sheet set IDC_BASIC_SECONDS 5 >/dev/null
drive sheet click IDC_BASIC_ORDER_SHUFFLE >/dev/null
drive sheet click IDC_BASIC_STYLE_TILE_OR_CENTRE >/dev/null
check "a style that decides by size enables the threshold" 1 "$(value enabled "$(drive sheet get IDC_BASIC_SIZE_THRESHOLD)")"
drive sheet set IDC_BASIC_SIZE_THRESHOLD 45 >/dev/null
check "a change enables Apply" 1 "$(value enabled "$(drive sheet apply-enabled)")"
drive sheet page 4 >/dev/null
drive sheet click IDC_RESIZE_BILINEAR_AREA >/dev/null
orientation() { value enabled "$(drive sheet get IDC_RESIZE_MATCH_ORIENTATION)"; }
check "the same picture on every monitor leaves the orientation box disabled" 0 "$(orientation)"
drive sheet click IDC_RESIZE_MONITOR_EACH >/dev/null
check "a picture for each monitor enables the orientation box" 1 "$(orientation)"
drive sheet click IDC_RESIZE_MONITOR_SPAN >/dev/null
check "one picture across the monitors disables it again" 0 "$(orientation)"
drive sheet page 5 >/dev/null
drive sheet click IDC_IMAGE_GREY >/dev/null
drive sheet click IDC_IMAGE_SEPIA >/dev/null
check "sepia turns grey off" 0 "$(value checked "$(drive sheet get IDC_IMAGE_GREY)")"
drive sheet page 7 >/dev/null
drive sheet set IDC_PANIC_FILE 'C:\calm.jpg' >/dev/null
drive sheet page 10 >/dev/null
drive sheet set IDC_SLIDESHOW_INTERVAL 2500 >/dev/null
drive sheet ok >/dev/null
wait_no_sheet
check "OK closes the sheet" 0 "$(value count "$(drive sheet count)")"
check "OK writes the interval" 125000 "$(key nTimeSpan)"
check "OK writes the order" 3 "$(key nTurn)"
check "OK writes the style" 3 "$(key nMethod)"
check "OK writes the threshold" 45 "$(key nShikii)"
check "OK writes the resize method" 3 "$(key nResizeMethod)"
check "OK writes the monitor mode" 2 "$(key nMonitorMode)"
check "OK writes sepia" 1 "$(key bGraphSepiaColor)"
check "OK writes grey off" 0 "$(key bGraphWhiteAndBlack)"
check "OK writes the panic file" 'C:\calm.jpg' "$(key szPanicWallPaperFile)"
check "OK writes the slideshow interval" 2500 "$(key nSlideShowInterval)"

# Fill and the background of a colour: the colour is picked in the system's
# colour dialog, which opens on the colour stored; a cancelled dialog keeps
# it. The button is open only while the colour is the background chosen.
enabled() { value enabled "$(drive sheet get "$1")"; }
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
drive sheet page 1 >/dev/null
check "black, the default, leaves the colour button disabled" 0 "$(enabled IDC_BASIC_BACKGROUND_PICK)"
drive sheet click IDC_BASIC_STYLE_FILL >/dev/null
check "fill disables the threshold" 0 "$(enabled IDC_BASIC_SIZE_THRESHOLD)"
drive sheet click IDC_BASIC_BACKGROUND_COLOUR >/dev/null
check "the colour enables its button" 1 "$(enabled IDC_BASIC_BACKGROUND_PICK)"
# Posted: the button's click runs the colour dialog's own message loop.
drive sheet command IDC_BASIC_BACKGROUND_PICK >/dev/null
out=$(drive colourdialog cancel)
check "the colour dialog opens on the stored colour" 0,0,0 "$(value opened "$out")"
check "and is cancelled" 1 "$(value closed "$out")"
drive sheet command IDC_BASIC_BACKGROUND_PICK >/dev/null
out=$(drive colourdialog 200 100 50)
check "a cancelled dialog keeps the colour" 0,0,0 "$(value opened "$out")"
check "the colour is typed in" 200,100,50 "$(value set "$out")"
check "and chosen" 1 "$(value closed "$out")"
drive sheet ok >/dev/null
wait_no_sheet
check "OK writes fill" 5 "$(key nMethod)"
check "OK writes the background of a colour" 1 "$(key nBackground)"
check "OK writes the colour as red, green and blue" $((200 * 65536 + 100 * 256 + 50)) "$(key nBackgroundColor)"
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
drive sheet page 1 >/dev/null
check "the page shows fill again" 1 "$(value checked "$(drive sheet get IDC_BASIC_STYLE_FILL)")"
# The swatch shows the colour: the pixel at its centre on the screen.
swatch_pixel() {
    local l t r b
    IFS=, read -r l t r b <<<"$(value rect "$(drive sheet get IDC_BASIC_BACKGROUND_SWATCH)")"
    import -display "$DISPLAY" -window root -crop "1x1+$(((l + r) / 2))+$(((t + b) / 2))" +repage -depth 8 rgb:- \
        2>/dev/null | od -An -tu1 | awk 'NF >= 3 { print $1 "," $2 "," $3 }'
}
swatch_is() { [ "$(swatch_pixel)" = "$1" ]; }
wait_for 10 swatch_is 200,100,50 || true
check "the swatch shows the colour" 200,100,50 "$(swatch_pixel)"
drive sheet command IDC_BASIC_BACKGROUND_PICK >/dev/null
check "the dialog opens on the colour stored" 200,100,50 "$(value opened "$(drive colourdialog cancel)")"
drive sheet click IDC_BASIC_STYLE_FIT_ONCE >/dev/null
drive sheet click IDC_BASIC_BACKGROUND_BLURRED >/dev/null
check "another background disables the colour button" 0 "$(enabled IDC_BASIC_BACKGROUND_PICK)"
drive sheet ok >/dev/null
wait_no_sheet
check "OK writes fit" 6 "$(key nMethod)"
check "OK writes the blurred background" 2 "$(key nBackground)"
check "and keeps the colour" $((200 * 65536 + 100 * 256 + 50)) "$(key nBackgroundColor)"

# Apply then Cancel: the value is in effect but the file is not rewritten
# until the program writes it at exit.
cp "$app/default.ini" "$work/before.ini"
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
drive sheet page 10 >/dev/null
drive sheet set IDC_SLIDESHOW_INTERVAL 7777 >/dev/null
drive sheet apply >/dev/null
sleep 1
check "Apply leaves Apply disabled again" 0 "$(value enabled "$(drive sheet apply-enabled)")"
drive sheet cancel >/dev/null
wait_no_sheet
sleep 1
check "Apply then Cancel does not rewrite the file" yes "$(cmp -s "$app/default.ini" "$work/before.ini" && echo yes || echo no)"

# A number out of range: the message, the sheet stays, nothing is stored.
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
drive sheet page 1 >/dev/null
drive sheet set IDC_BASIC_MINUTES 10001 >/dev/null
drive sheet ok >/dev/null
box=
for _ in $(seq 50); do box=$(drive messagebox); [ "$(value count "$box")" -ge 1 ] 2>/dev/null && break; sleep 0.2; done
check "out of range shows the range message" yes "$(grep -q '0 から 10000 までの整数を入力してください。' <<<"$box" && echo yes || echo no)"
drive press IDOK >/dev/null
sleep 1
check "the sheet stays open" 1 "$(value count "$(drive sheet count)")"
check "on the page with the refused value" 1 "$(value current "$(drive sheet)")"
drive sheet set IDC_BASIC_MINUTES abc >/dev/null
drive sheet page 2 >/dev/null
box=
for _ in $(seq 50); do box=$(drive messagebox); [ "$(value count "$box")" -ge 1 ] 2>/dev/null && break; sleep 0.2; done
check "leaving a page with letters in a number is refused" yes "$(grep -q 'までの整数を入力してください' <<<"$box" && echo yes || echo no)"
drive press IDOK >/dev/null
sleep 0.5
check "still on that page" 1 "$(value current "$(drive sheet)")"
drive sheet cancel >/dev/null
wait_no_sheet

# A new hotkey confirmed with OK works at once: Ctrl+Alt+J for the next
# wallpaper (the control's modifiers: Ctrl 2, Alt 4).
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
drive sheet page 6 >/dev/null
drive sheet hotkey IDC_HOTKEYS_NEXT $((0x4A | (6 << 8))) >/dev/null
# The last of the ten rows, Ctrl+Shift+K: stored under its slot, though its
# command is not there yet.
drive sheet hotkey IDC_HOTKEYS_RECYCLE_BIN $((0x4B | (3 << 8))) >/dev/null
drive sheet ok >/dev/null
wait_no_sheet
check "the hotkey is stored as key and modifier words" "74 3" "$(key LOWORD2) $(key HIWORD2)"
check "the tenth slot is stored as well" "75 6" "$(key LOWORD9) $(key HIWORD9)"
before=$(bitmap_stamp)
# On a busy machine the key can come before the desktop has the focus; it
# is pressed once more if nothing changed within five seconds.
for attempt in 1 2; do
    w=$(xdotool search --name 'Wine desktop' | head -n 1 || true)
    [ -z "$w" ] || xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key ctrl+alt+j
    for _ in $(seq 50); do [ "$(bitmap_stamp)" != "$before" ] && break; sleep 0.1; done
    [ "$(bitmap_stamp)" != "$before" ] && break
done
check "the new hotkey changes the wallpaper" yes "$([ "$(bitmap_stamp)" != "$before" ] && echo yes || echo no)"

# The image list: a double click on the second row changes to that picture.
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
drive sheet page 11 >/dev/null
sleep 0.5
rect=$(value rect "$(drive sheet get IDC_IMAGE_LIST_FILES)")
IFS=, read -r left top _ _ <<<"${rect:-0,0,0,0}"
before=$(bitmap_stamp)
# Below the column header, the second row of 9-point text.
# A double click a busy machine took as two single ones is made again.
for attempt in 1 2; do
    xdotool mousemove $((left + 40)) $((top + 40)) click --repeat 2 --delay 80 1
    for _ in $(seq 50); do [ "$(bitmap_stamp)" != "$before" ] && break; sleep 0.1; done
    [ "$(bitmap_stamp)" != "$before" ] && break
done
check "activating a row changes the wallpaper" yes "$([ "$(bitmap_stamp)" != "$before" ] && echo yes || echo no)"
# The bitmap is the one the command-line tool composes for that picture
# with the same settings (sepia included, which the sheet switched on).
cli=$(dirname "$corvel")/corvella-cli.exe
"$wine_run" "$cli" render --ini "$(winpath "$app/default.ini")" --screen 1024x768 \
    "$(winpath "$pics/b/blue.bmp")" "$(winpath "$work/expected.bmp")" </dev/null >/dev/null 2>&1 || true
check "to the picture of that row" same "$(cmp -s "$work/temp/corvella.bmp" "$work/expected.bmp" && echo same || echo different)"
check "the image list leaves the sheet open" 1 "$(value count "$(drive sheet count)")"

# Start with Windows: the box makes corvel.lnk in the start-up folder, and
# unchecked removes it.
drive sheet page 12 >/dev/null
check "no shortcut, box off" 0 "$(value checked "$(drive sheet get IDC_INFORMATION_START_WITH_WINDOWS)")"
drive sheet click IDC_INFORMATION_START_WITH_WINDOWS >/dev/null
drive sheet ok >/dev/null
wait_no_sheet
link=$(find "$WINEPREFIX/drive_c/users" -iname corvel.lnk 2>/dev/null | head -n 1)
check "OK with the box on makes corvel.lnk" yes "$([ -n "$link" ] && echo yes || echo no)"
drive command ID_ABOUT >/dev/null
wait_sheet
check "the about command opens the information page" 12 "$(value current "$(drive sheet)")"
check "the box shows the shortcut" 1 "$(value checked "$(drive sheet get IDC_INFORMATION_START_WITH_WINDOWS)")"
drive sheet click IDC_INFORMATION_START_WITH_WINDOWS >/dev/null
drive sheet ok >/dev/null
wait_no_sheet
check "OK with the box off removes it" no "$([ -n "$link" ] && [ -e "$link" ] && echo yes || echo no)"

# With no sheet open, the settings hotkey opens one on the folder page.
drive hotkey 5 >/dev/null
wait_sheet
check "the settings hotkey opens the folder page" 0 "$(value current "$(drive sheet)")"
drive sheet cancel >/dev/null
wait_no_sheet

# Exit writes what Apply stored.
drive command ID_EXIT >/dev/null
check "exit" 0 "$(value status "$(drive wait-exit 30)")"
check "exit writes the applied value" 7777 "$(key nSlideShowInterval)"
check "the refused interval was never stored" 125000 "$(key nTimeSpan)"

[ "$failures" -eq 0 ]
