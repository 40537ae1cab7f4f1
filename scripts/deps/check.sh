# shellcheck shell=bash
# shellcheck disable=SC2154 # $work and $deps_parts come from scripts/build-deps.sh
# The --check of scripts/build-deps.sh, which sources this file: link a test
# program (check.c beside this file) statically against a prefix and exercise
# each library once, so that a broken SIMD build, a missing codec or a stray
# DLL dependency shows up here rather than in the application.

# DLLs that ship with every Windows installation. Anything else imported by
# the test program means a library was linked dynamically by mistake.
readonly SYSTEM_DLLS="kernel32.dll msvcrt.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll ws2_32.dll"

# Stops the wineserver of a throwaway prefix and removes the prefix together
# with the socket folder that Wine keeps in /tmp for it, which is named after
# the device and inode of the prefix and would otherwise pile up.
stop_wine() {
    local winepfx=$1 server_dir d
    server_dir="server-$(stat -c %D "$winepfx")-$(printf '%x' "$(stat -c %i "$winepfx")")"
    WINEPREFIX=$winepfx /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    WINEPREFIX=$winepfx /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    rm -rf "$winepfx"
    for d in /tmp/wine-*/"$server_dir" "/tmp/.wine-$(id -u)/$server_dir"; do
        [ -d "$d" ] || continue
        rm -rf "$d"
        rmdir "$(dirname "$d")" 2>/dev/null || true
    done
}

check_triple() {
    local triple=$1 prefix dir exe log dll bad="" dlls winepfx out
    prefix=$(prefix_of "$triple")
    dir="$work/check/$triple"
    mkdir -p "$dir"
    cp "$deps_parts/check.c" "$deps_parts/check_simd.cc" "$deps_parts/check_simd.h" \
        "$deps_parts/check_images.h" "$dir/"
    exe="$dir/check.exe"
    log="$work/logs/check-$triple.log"
    run_step "$triple: compiling the check program" "$log" \
        "$triple-gcc-posix" -std=c99 -O2 -Wall -c -o "$dir/check.o" "$dir/check.c" -I"$prefix/include" \
            -DJXL_STATIC_DEFINE -DJXL_THREADS_STATIC_DEFINE
    run_step "$triple: compiling the check program's SIMD part" "$log" \
        "$triple-g++-posix" -std=c++11 -O2 -Wall -c -o "$dir/check_simd.o" "$dir/check_simd.cc" \
            -I"$prefix/include"
    # libjxl and highway are C++, so the C++ driver links, with its runtime
    # and the threads library taken statically like everything else.
    run_step "$triple: linking the check program" "$log" \
        "$triple-g++-posix" -static -o "$exe" "$dir/check.o" "$dir/check_simd.o" -L"$prefix/lib" \
            -ljxl_dec -ljxl_threads -lhwy -lbrotlidec -lbrotlicommon \
            -lwebpdemux -lwebp -llcms2 -ltiff -lpng16 -ljpeg -lz -lm
    note "$triple: SIMD code in the archives: $(simd_report "$triple" "$prefix")"
    dlls=$("$triple-objdump" -p "$exe" | awk '/DLL Name:/ { print $3 }')
    note "$triple: check program imports: $(echo "$dlls" | tr '\n' ' ')"
    for dll in $dlls; do
        case " $SYSTEM_DLLS " in
            *" $(echo "$dll" | tr '[:upper:]' '[:lower:]') "*) ;;
            *) bad="$bad $dll" ;;
        esac
    done
    [ -z "$bad" ] || die "$triple: check program imports non-system DLLs:$bad"

    case "$triple" in
        x86_64-*)
            if [ ! -x /usr/lib/wine/wine64 ]; then
                note "$triple: /usr/lib/wine/wine64 not installed, not running the check program"
                return 0
            fi
            winepfx=$(mktemp -d)
            # Only the 64-bit loader works on these machines, and it must be
            # paired with its own wineserver. Wine's own messages about setting
            # up a new prefix go to stderr and are only worth showing when the
            # program fails.
            local ok=1
            out=$(cd "$dir" && WINEPREFIX=$winepfx WINEDEBUG=-all \
                WINESERVER=/usr/lib/wine/wineserver64 /usr/lib/wine/wine64 "$exe" 2>"$dir/wine.err") || ok=0
            stop_wine "$winepfx"
            if [ "$ok" -eq 0 ]; then
                cat "$dir/wine.err" >&2
                echo "$out" >&2
                die "$triple: check program failed under Wine"
            fi
            note "$triple: under Wine:"
            echo "$out" | tr -d '\r' | sed -e '/^Copyright/d' -e 's/^/    /'
            ;;
        *)
            note "$triple: linked and checked imports (no 32-bit Wine here to run it)"
            ;;
    esac
}
