#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Cross-compiles the image libraries Corvella links against into a cached
# prefix per target triple, all of them static: libjpeg-turbo, libpng and
# libtiff (with the zlib that Debian already ships for MinGW); libwebp with its
# demuxer; and the JPEG XL decoder (libjxl_dec and its thread runner
# libjxl_threads) with the highway, brotli and lcms2 it needs.
#
# SIMD: libjpeg-turbo's assembly (SSE, SSE2 and AVX2, and MMX on i686),
# libwebp's SSE2 and SSE4.1 code and highway's targets in libjxl (SSSE3, SSE4,
# AVX2 and AVX3, which is AVX-512, on x86_64; SSSE3 and SSE4 on i686, where
# highway leaves the wider ones out) are all chosen at run time from the
# processor's features; the stamp lists what each archive holds. Windows
# aligns the stack to 16 bytes only, so every aligned vector move is made an
# unaligned one (see write_toolchain); --check runs the WebP and JPEG XL
# decoders with each of these code paths that the build machine's processor
# has.
#
# Usage:
#   scripts/build-deps.sh [--check] TRIPLE [TRIPLE]
#     TRIPLE is x86_64-w64-mingw32 or i686-w64-mingw32.
#     --check also links a small test program against each prefix, makes sure
#             it imports nothing but system DLLs and, for x86_64, runs it
#             under 64-bit Wine, where it decodes small JPEG, PNG, TIFF, WebP
#             and JPEG XL pictures and compares the pixels with the expected
#             ones.
#
# Environment:
#   CORVELLA_DEPS_DIR      cache root (default /var/cache/corvella/deps); the
#                          prefix of a triple is $CORVELLA_DEPS_DIR/TRIPLE.
#   CORVELLA_DEPS_VERBOSE  set to 1 to stream the build output instead of
#                          keeping it in log files that are shown on failure.
#   CORVELLA_DEPS_KEEP_WORK  set to 1 to keep the temporary work folder
#                          (sources, build trees, logs) for debugging.
#
# The libraries are built from Debian's source packages rather than from the
# upstream tarballs, because Debian's patches carry the security fixes that the
# stable release has received since the upstream release was cut. A version
# whose files the mirror does not serve where apt looks for them is fetched
# from the pool of another archive that lists it, checked against the hashes of
# the signed index, or else the next older version is taken.
#
# The recipe of each library, the host setup and the --check live in
# scripts/deps/, which this script sources; check.c and check_simd.cc there
# are the --check's test program, and check_images.h, which
# make-check-images.py writes, holds the WebP and JPEG XL files it decodes.
#
# A prefix counts as complete only when its stamp file exists and names the
# current recipe revision. The stamp is written last, so a build that was
# interrupted halfway leaves no stamp and the next run starts that prefix over.

set -Eeuo pipefail

# Bump this whenever a change to this script or to the recipes in
# scripts/deps alters what ends up in a prefix, so that every cached prefix
# built by an older recipe is rebuilt on the next run.
readonly RECIPE_REV=2
readonly STAMP_NAME=.corvella-deps-stamp
# Written before anything else goes into a prefix. It marks the directory as
# ours, which is what allows a later run to wipe an unfinished prefix without
# the risk of deleting a directory that somebody else owns.
readonly MARKER_NAME=.corvella-deps-prefix
readonly SUPPORTED_TRIPLES="x86_64-w64-mingw32 i686-w64-mingw32"
readonly SOURCE_PACKAGES="libjpeg-turbo libpng1.6 tiff libwebp brotli highway lcms2 jpeg-xl"
readonly JOBS=2
# The folder of the recipes, as an absolute path because the builds change
# the working directory.
deps_parts=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/deps
readonly deps_parts

export DEBIAN_FRONTEND=noninteractive
export LC_ALL=C

prog=build-deps.sh
die() {
    echo "$prog: error: $*" >&2
    exit 1
}
note() {
    echo "$prog: $*"
}
# A command that fails outside of the explicit checks below still gets a
# one-line explanation instead of a silent exit from set -e. The line is one
# of the file the command is in: this script or one that it sources.
on_error() {
    local rc=$1 file=$2 line=$3 command=$4
    echo "$prog: error: command failed (exit $rc) at line $line of $file: $command" >&2
    exit "$rc"
}
trap 'on_error $? "${BASH_SOURCE[0]}" $LINENO "$BASH_COMMAND"' ERR

usage() {
    echo "usage: $prog [--check] x86_64-w64-mingw32|i686-w64-mingw32 ..." >&2
    exit 2
}

check_mode=0
triples=()
for arg in "$@"; do
    case "$arg" in
        --check) check_mode=1 ;;
        -h|--help) usage ;;
        -*) echo "$prog: error: unknown option '$arg'" >&2; usage ;;
        *)
            case " $SUPPORTED_TRIPLES " in
                *" $arg "*) ;;
                *) die "unsupported target triple '$arg' (expected one of: $SUPPORTED_TRIPLES)" ;;
            esac
            case " ${triples[*]-} " in
                *" $arg "*) ;;
                *) triples+=("$arg") ;;
            esac
            ;;
    esac
done
[ "${#triples[@]}" -gt 0 ] || usage

deps_dir=${CORVELLA_DEPS_DIR:-/var/cache/corvella/deps}
case "$deps_dir" in
    /*) ;;
    *) die "CORVELLA_DEPS_DIR must be an absolute path, got '$deps_dir'" ;;
esac
deps_dir=${deps_dir%/}
[ -n "$deps_dir" ] || die "CORVELLA_DEPS_DIR must not be the root directory"

prefix_of() {
    echo "$deps_dir/$1"
}

prefix_complete() {
    local stamp
    stamp="$(prefix_of "$1")/$STAMP_NAME"
    [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "recipe $RECIPE_REV" ]
}

# ---------------------------------------------------------------------------
# Fast path: when every requested prefix is complete there is nothing to
# install or build, and the run must not touch apt or the network at all.

pending=()
for t in "${triples[@]}"; do
    prefix_complete "$t" || pending+=("$t")
done

if [ "${#pending[@]}" -eq 0 ] && [ "$check_mode" -eq 0 ]; then
    for t in "${triples[@]}"; do
        note "$t: up to date in $(prefix_of "$t")"
    done
    exit 0
fi

# ---------------------------------------------------------------------------
# The host setup, the recipes and the --check, which the fast path does
# without.

# shellcheck source=deps/apt-setup.sh
. "$deps_parts/apt-setup.sh"
# shellcheck source=deps/libjpeg-turbo.sh
. "$deps_parts/libjpeg-turbo.sh"
# shellcheck source=deps/libpng.sh
. "$deps_parts/libpng.sh"
# shellcheck source=deps/libtiff.sh
. "$deps_parts/libtiff.sh"
# shellcheck source=deps/libwebp.sh
. "$deps_parts/libwebp.sh"
# shellcheck source=deps/brotli.sh
. "$deps_parts/brotli.sh"
# shellcheck source=deps/highway.sh
. "$deps_parts/highway.sh"
# shellcheck source=deps/lcms2.sh
. "$deps_parts/lcms2.sh"
# shellcheck source=deps/libjxl.sh
. "$deps_parts/libjxl.sh"
# shellcheck source=deps/check.sh
. "$deps_parts/check.sh"

# ---------------------------------------------------------------------------
# Build helpers.

# Runs a build step with its output in a log file, so that a normal run prints
# one line per step. When the step fails, the end of its log is shown before
# the one-line error, because the temporary folder holding the log is removed.
run_step() {
    local desc=$1 log=$2
    shift 2
    if [ "${CORVELLA_DEPS_VERBOSE:-0}" = 1 ]; then
        "$@" 2>&1 | tee -a "$log" || { echo "$prog: error: $desc failed" >&2; exit 1; }
        return 0
    fi
    if ! "$@" >>"$log" 2>&1; then
        echo "----- last lines of the log of: $desc -----" >&2
        tail -n 40 "$log" >&2
        echo "-----" >&2
        die "$desc failed"
    fi
}

# Prints the versions of a source package that apt knows about, newest first.
source_versions() {
    local versions=() sorted=() v i inserted
    mapfile -t versions < <(apt-cache showsrc "$1" 2>/dev/null \
        | awk '/^Package: / { p = $2 } /^Version: / && p == "'"$1"'" { print $2 }' | sort -u)
    for v in "${versions[@]}"; do
        inserted=0
        for i in "${!sorted[@]}"; do
            if dpkg --compare-versions "$v" gt "${sorted[$i]}"; then
                sorted=("${sorted[@]:0:$i}" "$v" "${sorted[@]:$i}")
                inserted=1
                break
            fi
        done
        [ "$inserted" -eq 1 ] || sorted+=("$v")
    done
    printf '%s\n' "${sorted[@]}"
}

# Prints one line "URL SHA256 SIZE FILE" for every file of one version of a
# source package, for each archive whose source index lists that version. The
# indexes are the ones apt has downloaded and checked against the archives'
# signed release files, so the hashes are as trustworthy as apt's own.
indexed_source_files() {
    local name=$1 version=$2 uri index
    # shellcheck disable=SC2016 # the $(...) are apt's placeholders
    apt-get indextargets --format '$(REPO_URI) $(FILENAME)' 'Created-By: Sources' |
        while read -r uri index; do
            [ -f "$index" ] || continue
            /usr/lib/apt/apt-helper cat-file "$index" | awk -v p="$name" -v v="$version" -v uri="$uri" '
                BEGIN { RS = ""; FS = "\n" }
                {
                    pkg = ""; ver = ""; dir = ""; n = 0; in_sums = 0
                    for (i = 1; i <= NF; i++) {
                        line = $i
                        if (line ~ /^[ \t]/) {
                            if (in_sums) sums[++n] = line
                            continue
                        }
                        in_sums = 0
                        if (line ~ /^Package:/) { pkg = line; sub(/^Package:[ \t]*/, "", pkg) }
                        else if (line ~ /^Version:/) { ver = line; sub(/^Version:[ \t]*/, "", ver) }
                        else if (line ~ /^Directory:/) { dir = line; sub(/^Directory:[ \t]*/, "", dir) }
                        else if (line ~ /^Checksums-Sha256:/) in_sums = 1
                    }
                    if (pkg != p || ver != v || dir == "") next
                    for (j = 1; j <= n; j++) {
                        split(sums[j], f, /[ \t]+/)
                        file = f[4]
                        url = uri dir "/" file
                        gsub(/\+/, "%2B", url)
                        print url, f[2], f[3], file
                    }
                }'
        done | sort -u
}

# Downloads the files of one source package version with curl from the
# archives whose indexes list it, and keeps a file only when its size and
# SHA256 are the ones the index gives. This is the way round apt's choice of
# archive: when a version is listed by more than one archive, apt may insist on
# one whose pool does not serve the files here.
fetch_from_archive() {
    local name=$1 version=$2 dl=$3 log=$4 listing files file url sha size ok
    listing=$(indexed_source_files "$name" "$version")
    [ -n "$listing" ] || return 1
    mapfile -t files < <(awk '{ print $4 }' <<<"$listing" | sort -u)
    for file in "${files[@]}"; do
        ok=0
        while read -r url sha size _; do
            rm -f "${dl:?}/$file"
            if ! curl -fsSL --retry 2 --connect-timeout 30 -o "$dl/$file" "$url" >>"$log" 2>&1; then
                echo "$url: download failed" >>"$log"
                continue
            fi
            if [ "$(stat -c %s "$dl/$file")" = "$size" ] \
                && [ "$(sha256sum <"$dl/$file" | cut -d ' ' -f 1)" = "$sha" ]; then
                echo "$url: size and SHA256 match the index" >>"$log"
                ok=1
                break
            fi
            echo "$url: size or SHA256 differs from the index, discarded" >>"$log"
        done < <(awk -v f="$file" '$4 == f' <<<"$listing")
        if [ "$ok" -eq 0 ]; then
            rm -f "${dl:?}/$file"
            return 1
        fi
    done
}

# Downloads and unpacks a source package into $work/src/NAME. The newest
# version in the lists can sit in a pool that does not serve its files here,
# so each version is tried through apt and then straight from the archives
# that list it, and older versions are tried in turn until one downloads
# completely.
fetch_source() {
    local name=$1 dl="$work/download/$1" log="$work/logs/fetch-$1.log" v got="" dsc
    mkdir -p "$dl"
    # apt drops privileges to _apt while downloading; a directory it can
    # enter avoids the warning about an unsandboxed download.
    chmod 0755 "$work" "$work/download" "$dl"
    local versions attempt
    # Lists that are out of date can name only versions that the mirror has
    # dropped since, so when nothing downloads the lists are refreshed once
    # and the versions they then name are tried.
    for attempt in 1 2; do
        versions=$(source_versions "$name")
        [ -n "$versions" ] || die "apt-cache showsrc $name lists no versions (is the deb-src entry working?)"
        for v in $versions; do
            rm -rf "${dl:?}"/*
            # --only-source: without it apt reads a name that is also a
            # binary package's (brotli) as that binary's, and then fetches
            # the source of the binary's candidate instead of version $v.
            if (cd "$dl" && apt-get source -qq --download-only --only-source "$name=$v") >>"$log" 2>&1; then
                got=$v
                break
            fi
            rm -rf "${dl:?}"/*
            if fetch_from_archive "$name" "$v" "$dl" "$log"; then
                note "$name $v: apt could not download it; fetched from the archive pool and checked against the index"
                got=$v
                break
            fi
            note "$name $v: download failed, trying an older version"
        done
        if [ -n "$got" ] || [ "$apt_updated" -eq 1 ] || [ "$attempt" -eq 2 ]; then
            break
        fi
        apt_update_once
    done
    [ -n "$got" ] || die "could not download any version of the source package $name (see: apt-cache showsrc $name)"
    dsc=$(ls "$dl"/*.dsc)
    # Every downloaded file has been checked against the hashes in the signed
    # release files, by apt or by fetch_from_archive, so dpkg-source need not
    # look for the uploader's key (which is not installed here) to trust the
    # .dsc.
    run_step "unpacking $name $got" "$log" \
        dpkg-source --no-check -x "$dsc" "$work/src/$name"
    echo "$got" >"$work/src/$name.version"
    note "$name: using Debian source $got"
}

write_toolchain() {
    local triple=$1 prefix=$2 file=$3 cpu
    case "$triple" in
        x86_64-*) cpu=x86_64 ;;
        i686-*) cpu=i686 ;;
    esac
    cat >"$file" <<EOF
# Generated by scripts/build-deps.sh for the $triple dependency builds.
set(CMAKE_SYSTEM_NAME Windows)
# libjpeg-turbo picks its SIMD code from the processor name.
set(CMAKE_SYSTEM_PROCESSOR $cpu)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_AR $(command -v "$triple-ar") CACHE FILEPATH "")
set(CMAKE_RANLIB $(command -v "$triple-ranlib") CACHE FILEPATH "")
# Windows keeps the stack aligned to 16 bytes only, so an AVX register that
# the compiler spills with a 32-byte aligned move can fault. Debian's MinGW
# compilers emit unaligned moves for that reason; the assembler option turns
# every aligned vector move that reaches it into an unaligned one as well,
# hand-written ones included, so that the guarantee does not rest on that
# compiler patch alone. Unaligned moves of aligned data cost nothing on the
# processors that have AVX.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_FIND_ROOT_PATH "$prefix" "/usr/$triple")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Configures one library with its own CMake build, in a build folder outside
# its source tree, and leaves the shell in that folder for
# cmake_build_install. A recipe that must look at the configuration before
# building calls the two itself; the others call cmake_build.
cmake_configure() {
    local triple=$1 prefix=$2 name=$3
    shift 3
    local src="$work/src/$name" bld="$work/build/$triple/$name"
    local log="$work/logs/$triple-$name.log"
    mkdir -p "$bld"
    # The path variables carry an explicit :PATH type. Given untyped, CMake
    # turns a relative value such as "lib" into an absolute path below the
    # current directory once the project declares the variable, and
    # libjpeg-turbo then installs into the caller's working tree. Running from
    # inside the build folder keeps any such surprise inside the temp folder.
    cd "$bld"
    run_step "$triple: configuring $name" "$log" \
        cmake -S "$src" -B "$bld" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE:FILEPATH="$work/build/$triple/toolchain.cmake" \
            -DCMAKE_BUILD_TYPE:STRING=Release \
            -DCMAKE_INSTALL_PREFIX:PATH="$prefix" \
            -DCMAKE_INSTALL_LIBDIR:PATH=lib \
            -DCMAKE_INSTALL_INCLUDEDIR:PATH=include \
            -DCMAKE_INSTALL_BINDIR:PATH=bin \
            -DCMAKE_PREFIX_PATH:PATH="$prefix" \
            "$@"
}

# Builds and installs a library that cmake_configure has configured.
cmake_build_install() {
    local triple=$1 name=$2
    local bld="$work/build/$triple/$name" log="$work/logs/$triple-$name.log"
    run_step "$triple: building $name" "$log" cmake --build "$bld" -j "$JOBS"
    run_step "$triple: installing $name" "$log" cmake --install "$bld"
    cd "$work"
}

# Configures, builds and installs one library.
cmake_build() {
    cmake_configure "$@"
    cmake_build_install "$1" "$3"
}

# Names the SIMD code that each library's archive holds: libjpeg-turbo's
# assembly and libwebp's init functions by instruction set, and the highway
# targets compiled into libjxl (its N_<TARGET> namespaces).
simd_report() {
    local triple=$1 prefix=$2 nm jpeg webp jxl
    nm=$(command -v "$triple-nm")
    jpeg=$("$nm" "$prefix/lib/libjpeg.a" | grep -oE 'jsimd_[a-z0-9_]+_(sse2|sse|avx2|mmx)$' \
        | sed -E 's/.*_//' | sort -u | tr '\n' ' ')
    webp=$("$nm" "$prefix/lib/libwebp.a" | grep -oE 'Init(SSE2|SSE41)$' \
        | sed 's/^Init//' | sort -u | tr '\n' ' ')
    jxl=$("$nm" "$prefix/lib/libjxl_dec.a" \
        | grep -oE 'N_(AVX3_ZEN4|AVX3_SPR|AVX3_DL|AVX3|AVX2|SSE4|SSSE3|SSE2|EMU128|SCALAR)' \
        | sed 's/^N_//' | sort -u | tr '\n' ' ')
    echo "libjpeg-turbo: ${jpeg:-none}; libwebp: ${webp:-none}; libjxl (highway): ${jxl:-none}"
}

prefix_is_ours_or_empty() {
    local prefix=$1
    [ ! -e "$prefix" ] && return 0
    [ -d "$prefix" ] || return 1
    [ -e "$prefix/$MARKER_NAME" ] && return 0
    [ -z "$(ls -A "$prefix")" ]
}

build_triple() {
    local triple=$1 prefix zlib_lib zlib_inc start f name simd
    prefix=$(prefix_of "$triple")
    start=$SECONDS
    zlib_lib=/usr/$triple/lib/libz.a
    zlib_inc=/usr/$triple/include
    [ -f "$zlib_lib" ] || die "$zlib_lib is missing (package libz-mingw-w64-dev)"
    command -v "$triple-gcc-posix" >/dev/null || die "$triple-gcc-posix is not on PATH"

    if [ "$prefix" = "/usr/$triple" ] || ! prefix_is_ours_or_empty "$prefix"; then
        die "$prefix exists and was not created by this script; refusing to overwrite it"
    fi
    rm -rf "$prefix"
    mkdir -p "$prefix"
    echo "unfinished prefix of scripts/build-deps.sh; safe to delete" >"$prefix/$MARKER_NAME"

    mkdir -p "$work/build/$triple"
    # pkg-config, which the JPEG XL build asks for highway and brotli, must
    # see this prefix only, never the build machine's own libraries.
    export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
    unset PKG_CONFIG_SYSROOT_DIR
    write_toolchain "$triple" "$prefix" "$work/build/$triple/toolchain.cmake"

    note "$triple: building into $prefix"
    # Debian's MinGW zlib installs libz.dll.a next to libz.a, and FindZLIB
    # would prefer the import library; the recipes name the archive, which
    # keeps the result free of a zlib1.dll dependency.
    build_libjpeg_turbo "$triple" "$prefix"
    build_libpng "$triple" "$prefix" "$zlib_lib" "$zlib_inc"
    build_libtiff "$triple" "$prefix" "$zlib_lib" "$zlib_inc"
    build_libwebp "$triple" "$prefix"
    build_brotli "$triple" "$prefix"
    build_highway "$triple" "$prefix"
    build_lcms2 "$triple" "$prefix"
    build_libjxl "$triple" "$prefix"

    for f in lib/libjpeg.a lib/libpng16.a lib/libtiff.a \
             lib/libwebp.a lib/libwebpdemux.a \
             lib/libbrotlicommon.a lib/libbrotlidec.a lib/libhwy.a lib/liblcms2.a \
             lib/libjxl_dec.a lib/libjxl_threads.a \
             include/jpeglib.h include/png.h include/tiffio.h \
             include/webp/decode.h include/webp/demux.h include/brotli/decode.h \
             include/hwy/highway.h include/lcms2.h \
             include/jxl/decode.h include/jxl/thread_parallel_runner.h include/jxl/jxl_export.h; do
        [ -f "$prefix/$f" ] || die "$triple: the build finished but $prefix/$f is missing"
    done

    simd=$(simd_report "$triple" "$prefix")
    note "$triple: SIMD code in the archives: $simd"
    {
        echo "recipe $RECIPE_REV"
        echo "triple $triple"
        for name in $SOURCE_PACKAGES; do
            echo "$name $(cat "$work/src/$name.version")"
        done
        echo "zlib (libz-mingw-w64-dev) $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
        echo "simd $simd"
    } >"$prefix/$STAMP_NAME.tmp"
    rm -f "$prefix/$MARKER_NAME"
    echo "complete prefix of scripts/build-deps.sh" >"$prefix/$MARKER_NAME"
    mv "$prefix/$STAMP_NAME.tmp" "$prefix/$STAMP_NAME"
    note "$triple: done in $((SECONDS - start)) s"
}

# ---------------------------------------------------------------------------
# Main.

# Refuse a foreign directory before anything is installed, downloaded or
# created, so that a mistyped CORVELLA_DEPS_DIR costs nothing.
for t in "${pending[@]}"; do
    p=$(prefix_of "$t")
    if [ "$p" = "/usr/$t" ] || ! prefix_is_ours_or_empty "$p"; then
        die "$p exists and was not created by this script; refusing to overwrite it"
    fi
done

mkdir -p "$deps_dir" 2>/dev/null || die "cannot create $deps_dir"
# Two builds of the same prefix at once would wreck each other, for instance
# when the project's configure step and a developer run this concurrently.
exec 9>"$deps_dir/.lock" || die "cannot write $deps_dir/.lock"
flock 9

work=$(mktemp -d "${TMPDIR:-/tmp}/corvella-deps.XXXXXX")
if [ "${CORVELLA_DEPS_KEEP_WORK:-0}" = 1 ]; then
    trap 'note "kept the work folder $work"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/logs" "$work/src" "$work/build" "$work/download"

# Another run may have finished a prefix while this one waited for the lock.
pending=()
for t in "${triples[@]}"; do
    prefix_complete "$t" || pending+=("$t")
done

if [ "${#pending[@]}" -gt 0 ]; then
    ensure_deb_src
    ensure_packages
    source_lists_present || apt_update_once
    for name in $SOURCE_PACKAGES; do
        fetch_source "$name"
    done
    for t in "${pending[@]}"; do
        build_triple "$t"
    done
fi

for t in "${triples[@]}"; do
    if [ "$check_mode" -eq 1 ]; then
        check_triple "$t"
    else
        note "$t: up to date in $(prefix_of "$t")"
    fi
done
