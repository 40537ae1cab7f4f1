# Pictures named in every script, shared by the tests of names: sourced, not
# run. make_named_pictures WORK makes, with ImageMagick:
#   $pics/NAME       for each NAME of the array names, each its own colours
#   $copies/I.EXT    the same picture as names[I] under a plain ASCII name
#   $deep/$deep_name a picture behind a path of more than 300 characters
#   $copies/deep.png its copy
# The names are spelt byte for byte in UTF-8 here, whatever the locale of the
# shell: a decomposed é is e followed by U+0301, and two names end in a space
# that is not ASCII (no-break, ideographic), which Windows keeps as it is.
names=(
    "plain.png"
    "Café.jpg"
    "Ürlaub am Meer.png"
    "Zdjęcia Łódź.png"
    "Ελληνικά.png"
    "Москва.jpg"
    "日本語の写真.png"
    "表示ソース能.png"
    "한국어.png"
    "中文图片.png"
    "صورة.png"
    "תמונה.png"
    "emoji😀🎉.png"
    "café.png"
    $'cafe\xcc\x81.png'
    $'no-break\xc2\xa0.png'
    $'ideographic\xe3\x80\x80.png'
    "naïve–dash.jpg"
)
deep_name="深い所の写真 😀.png"

make_named_pictures() {
    local work=$1 i hue ext
    pics=$work/pictures
    copies=$work/copies
    mkdir -p "$pics" "$copies"
    for i in "${!names[@]}"; do
        hue=$((i * 360 / ${#names[@]}))
        ext=${names[$i]##*.}
        # A gradient between two colours of the picture's own hue.
        convert -size 40x24 "gradient:hsl($hue,90%,30%)-hsl($(((hue + 40) % 360)),80%,70%)" \
            "$copies/$i.$ext"
        cp "$copies/$i.$ext" "$pics/${names[$i]}"
    done
    deep=$work/deep
    for part in "Łódź und die Welt eines sehr langen Ordnernamens 1" \
                "Москва второй очень длинный каталог для проверки 2" \
                "日本語のとても長いフォルダーの名前を作るための三番目" \
                "a fourth folder whose name alone is long enough 4" \
                "a fifth folder whose name alone is long enough 5" \
                "and a sixth folder so that the path is long enough 6"; do
        deep=$deep/$part
    done
    mkdir -p "$deep"
    convert -size 40x24 "gradient:#102030-#f0e0d0" "$copies/deep.png"
    cp "$copies/deep.png" "$deep/$deep_name"
    # Windows counts the path in UTF-16 units; the Unix path is at least as long.
    [ "$(printf '%s' "Z:$deep/$deep_name" | iconv -f UTF-8 -t UTF-16LE | wc -c)" -gt 600 ] ||
        { echo "names.sh: the deep path is too short" >&2; return 1; }
}
