# shellcheck shell=bash
# shellcheck disable=SC2154 # $work comes from scripts/build-deps.sh
# The lcms2 recipe of scripts/build-deps.sh, which sources this file.

# JPEG XL's decoder converts its own XYB pictures to sRGB by itself, but a
# picture stored with an ICC profile of its own needs a colour management
# library, and Debian builds libjxl with lcms2 (the skcms sources are not in
# its tarball), so libjxl's configure step requires it too.
#
# lcms2 is plain C with no configuration to detect. Debian's patches touch its
# autotools files, whose regeneration would need autoconf and automake, so the
# library's sources are compiled here directly, as its own meson file lists
# them. The pointer alignment is the one Debian builds with, and the
# assembler makes aligned vector moves unaligned as in the CMake builds (see
# write_toolchain in build-deps.sh).
build_lcms2() {
    local triple=$1 prefix=$2 version
    local src="$work/src/lcms2" bld="$work/build/$triple/lcms2" log="$work/logs/$triple-lcms2.log"
    mkdir -p "$bld" "$prefix/lib/pkgconfig" "$prefix/include"
    run_step "$triple: building lcms2" "$log" \
        compile_c_sources "$triple-gcc-posix" "$bld" \
            -O2 -DNDEBUG -Wa,-muse-unaligned-vector-move -I"$src/include" \
            '-DCMS_PTR_ALIGNMENT=_Alignof(double)' \
            -- "$src"/src/cms*.c
    rm -f "$bld/liblcms2.a"
    run_step "$triple: archiving lcms2" "$log" "$triple-ar" rcs "$bld/liblcms2.a" "$bld"/*.o
    cp "$bld/liblcms2.a" "$prefix/lib/"
    cp "$src/include/lcms2.h" "$src/include/lcms2_plugin.h" "$prefix/include/"
    version=$(sed -n 's/^AC_INIT(\[*lcms2\]*, *\[*\([0-9.]*\).*/\1/p' "$src/configure.ac")
    [ -n "$version" ] || die "$triple: cannot read the lcms2 version from configure.ac"
    cat >"$prefix/lib/pkgconfig/lcms2.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: lcms2
Description: LCMS Color Management Library
Version: $version
Libs: -L\${libdir} -llcms2
Libs.private: -lm
Cflags: -I\${includedir}
PC
}

# Compiles C files into objects in a folder, $JOBS at a time:
#   compile_c_sources COMPILER OUTDIR FLAGS... -- SOURCES...
compile_c_sources() {
    local cc=$1 out=$2 flags=()
    shift 2
    while [ "$1" != -- ]; do
        flags+=("$1")
        shift
    done
    shift
    # shellcheck disable=SC2016 # expanded by the inner shell
    printf "%s\n" "$@" | OUT=$out xargs -P "$JOBS" -I{} \
        sh -c 'set -x; exec "$@" -c "$0" -o "$OUT/$(basename "$0" .c).o"' {} "$cc" "${flags[@]}"
}
