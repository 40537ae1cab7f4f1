#!/bin/bash
# The interface's language as a user meets it: the tray menu, the settings
# sheet and a message box speak the language of the user's Windows (the
# locale Wine starts in), and choosing the other language on the information
# page makes the next window that opens speak it, without a restart.
#
#   languages_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE ja|en
#
# Run it inside with_desktop.sh, with LANG set to the locale of the language
# named.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
native=$4
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"

# What each language shows: the sheet's caption, the first page's title, the language radio's caption and
# the start of the file list's message.
declare -A langid=([ja]=1041 [en]=1033)
declare -A sheet_caption=([ja]='設定' [en]='Settings')
declare -A first_page=([ja]='壁紙フォルダ設定' [en]='Wallpaper Folders')
declare -A follow_windows=([ja]='Windowsの設定に合わせる(&W)' [en]='Same as &Windows')
declare -A list_message=([ja]='ﾌｧｲﾙﾘｽﾄを更新しました。\nディレクトリ数:1\nファイル数2\n' [en]='The file list was updated.\nFolders: 1\nFiles: 2')
declare -A radio=([ja]=IDC_INFORMATION_LANGUAGE_JAPANESE [en]=IDC_INFORMATION_LANGUAGE_ENGLISH)
declare -A setting=([ja]=1 [en]=2)
other=$([ "$native" = ja ] && echo en || echo ja)

pics=$work/pics
mkdir -p "$pics" "$work/temp"
convert -size 64x48 xc:'#FF0000' "$pics/red.png"
convert -size 64x48 xc:'#0000FF' "$pics/blue.png"
app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
{
    printf '[FilePath]\r\n0=%s\r\n' "$(winpath "$pics")"
    printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nbEnableAutoChange=0\r\n'
    printf 'szTempPath=%s\r\n' "$(winpath "$work/temp/")"
} >"$app/default.ini"
start_program
# A picture on the desktop, so that no item of the menu is greyed (never
# show this picture again waits for one) and it looks like the template.
drive command ID_NEXT_WALLPAPER >/dev/null
picture_shown() { [ "$(bitmap_stamp)" != none ]; }
wait_for 30 picture_shown || true
check "a picture is shown before the menu is looked at" 1 "$(picture_shown && echo 1 || echo 0)"
menu_closed() { ! drive windows | grep -q 'visible=1.*class=#32768'; }
box_gone() { [ "$(value count "$(drive messagebox)")" = 0 ]; }

# Everything a user sees in one language: LANG names the language being
# looked for in the checks' names.
speaks() {
    local lang=$1 out items
    # The tray menu, opened by a right click on the icon, looks exactly like
    # the menu of the program file's template in that language shown in the
    # same place, and not like the other language's. (Another process's
    # menu cannot be read item by item.)
    xdotool mousemove 500 300
    drive tray rbuttonup >/dev/null
    out=$(drive menu-shot "$(winpath "$work/menu-$lang.bmp")")
    IFS=, read -r left top _ _ <<<"$(value rect "$out"),0,0,0,0"
    xdotool mousemove 300 200 click 1
    wait_for 10 menu_closed || true
    for shown in ja en; do
        drive template-menu "$(winpath "$app/corvel.exe")" IDR_TRAY_MENU "${langid[$shown]}" "$left" "$top" \
            "$(winpath "$work/template-$shown.bmp")" >/dev/null
    done
    check "$lang: the menu is the $lang template's" same \
        "$(cmp -s "$work/menu-$lang.bmp" "$work/template-$lang.bmp" && echo same || echo different)"
    check "$lang: the two templates' menus differ" different \
        "$(cmp -s "$work/template-ja.bmp" "$work/template-en.bmp" && echo same || echo different)"

    # A message box.
    drive command ID_UPDATE_FILE_LIST >/dev/null
    wait_for 10 box_shown 'text=' || true
    out=$(drive messagebox)
    check "$lang: the file list's message" "${list_message[$lang]}" "$(value text "$out")"
    check "$lang: the box's caption" Corvella "$(value dialog "$out" | sed -n 's/.* caption=//p')"
    drive press IDOK >/dev/null
    wait_for 10 box_gone || true

    # The sheet: its caption, the first page's title and a radio's caption.
    drive command ID_SHOW_SETTINGS >/dev/null
    wait_for 10 sheet_shown 1 || true
    out=$(drive sheet)
    check "$lang: the sheet's caption" "${sheet_caption[$lang]}" "$(value caption "$out")"
    check "$lang: the first page's title" "${first_page[$lang]}" "$(value title "$out")"
    drive sheet page 12 >/dev/null
    check "$lang: the language choice" "${follow_windows[$lang]}" \
        "$(value text "$(drive sheet get IDC_INFORMATION_LANGUAGE_SYSTEM)")"
}

speaks "$native"
check "$native: following Windows is chosen" 1 "$(value checked "$(drive sheet get IDC_INFORMATION_LANGUAGE_SYSTEM)")"

# The other language, chosen on the information page, is stored at once and
# spoken by the next window that opens.
drive sheet click "${radio[$other]}" >/dev/null
drive sheet ok >/dev/null
wait_for 10 sheet_shown 0 || true
check "the choice is written" "${setting[$other]}" "$(key nLanguage)"
speaks "$other"
check "$other: its own radio is chosen" 1 "$(value checked "$(drive sheet get "${radio[$other]}")")"
drive sheet cancel >/dev/null
wait_for 10 sheet_shown 0 || true

drive command ID_EXIT >/dev/null
check "exit ends the program" 0 "$(value status "$(drive wait-exit 30)")"
echo "failures: $failures"
[ "$failures" = 0 ]
