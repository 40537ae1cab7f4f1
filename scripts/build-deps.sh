#!/usr/bin/env bash
# Cross-compiles the image libraries Corvella links against (libjpeg-turbo,
# libpng and libtiff, plus the zlib that Debian already ships for MinGW) into
# a cached prefix per target triple.
#
# Usage:
#   scripts/build-deps.sh [--check] TRIPLE [TRIPLE]
#     TRIPLE is x86_64-w64-mingw32 or i686-w64-mingw32.
#     --check also links a small test program against each prefix, makes sure
#             it imports nothing but system DLLs and, for x86_64, runs it
#             under 64-bit Wine.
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
# stable release has received since the upstream release was cut.
#
# A prefix counts as complete only when its stamp file exists and names the
# current recipe revision. The stamp is written last, so a build that was
# interrupted halfway leaves no stamp and the next run starts that prefix over.

set -Eeuo pipefail

# Bump this whenever a change below alters what ends up in a prefix, so that
# every cached prefix built by an older recipe is rebuilt on the next run.
readonly RECIPE_REV=1
readonly STAMP_NAME=.corvella-deps-stamp
# Written before anything else goes into a prefix. It marks the directory as
# ours, which is what allows a later run to wipe an unfinished prefix without
# the risk of deleting a directory that somebody else owns.
readonly MARKER_NAME=.corvella-deps-prefix
readonly SUPPORTED_TRIPLES="x86_64-w64-mingw32 i686-w64-mingw32"
readonly SOURCE_PACKAGES="libjpeg-turbo libpng1.6 tiff"
readonly APT_PACKAGES="nasm cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev"
readonly JOBS=2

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
# one-line explanation instead of a silent exit from set -e.
on_error() {
    local rc=$1 line=$2 command=$3
    echo "$prog: error: command failed (exit $rc) at line $line: $command" >&2
    exit "$rc"
}
trap 'on_error $? $LINENO "$BASH_COMMAND"' ERR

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
# Host setup: packages and the deb-src entry needed to fetch source packages.

apt_updated=0
apt_update_once() {
    [ "$apt_updated" -eq 0 ] || return 0
    need_root "refresh the package lists"
    note "running apt-get update"
    run_step "apt-get update" "$work/logs/apt.log" apt-get update
    apt_updated=1
}

need_root() {
    [ "$(id -u)" -eq 0 ] || die "must run as root to $1"
}

package_installed() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" = "install ok installed" ]
}

ensure_packages() {
    local missing=() p
    for p in $APT_PACKAGES; do
        package_installed "$p" || missing+=("$p")
    done
    [ "${#missing[@]}" -gt 0 ] || return 0
    need_root "install ${missing[*]}"
    apt_update_once
    note "installing ${missing[*]}"
    run_step "apt-get install ${missing[*]}" "$work/logs/apt.log" \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

os_codename() {
    local codename=""
    if [ -r /etc/os-release ]; then
        # shellcheck disable=SC1091 # a system file, sourced in a subshell
        codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    fi
    echo "${codename:-bookworm}"
}

# Prints "SUITES<TAB>URI" for every enabled binary ("deb") source, from both
# the one-line format and the deb822 format, so that the deb-src entry can
# reuse whichever mirror this machine is already configured to use.
list_deb_sources() {
    local f
    if [ -f /etc/apt/sources.list ]; then
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' /etc/apt/sources.list \
            | awk '$1 == "deb" && NF >= 3 { print $3 "\t" $2 }'
    fi
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" \
            | awk '$1 == "deb" && NF >= 3 { print $3 "\t" $2 }'
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            BEGIN { RS = ""; FS = "\n" }
            {
                types = ""; uris = ""; suites = ""; enabled = "yes"
                for (i = 1; i <= NF; i++) {
                    line = $i
                    if (line ~ /^[ \t]*#/ || index(line, ":") == 0) continue
                    key = tolower(substr(line, 1, index(line, ":") - 1))
                    val = substr(line, index(line, ":") + 1)
                    gsub(/^[ \t]+|[ \t]+$/, "", val)
                    if (key == "types") types = val
                    else if (key == "uris") uris = val
                    else if (key == "suites") suites = val
                    else if (key == "enabled") enabled = tolower(val)
                }
                split(uris, u, /[ \t]+/)
                if (enabled != "no" && (" " types " ") ~ /[ \t]deb[ \t]/ && u[1] != "")
                    print suites "\t" u[1]
            }' "$f"
    done
}

have_deb_src_entry() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -Eiq '^[[:space:]]*Types:.*(^|[[:space:]])deb-src([[:space:]]|$)' "$f" && return 0
    done
    return 1
}

# Adds the entry without fetching the lists: the caller refreshes them once
# for both the new entry and any packages that are missing.
ensure_deb_src() {
    local codename main_uri security_uri file
    have_deb_src_entry && return 0
    need_root "add a deb-src entry to the apt sources"
    codename=$(os_codename)
    main_uri=$(list_deb_sources | awk -F '\t' -v c="$codename" '
        { n = split($1, s, /[ \t]+/); for (i = 1; i <= n; i++) if (s[i] == c) { print $2; exit } }')
    security_uri=$(list_deb_sources | awk -F '\t' -v c="$codename-security" '
        { n = split($1, s, /[ \t]+/); for (i = 1; i <= n; i++) if (s[i] == c) { print $2; exit } }')
    [ -n "$main_uri" ] || die "no 'deb' entry for $codename found in the apt sources to derive a deb-src entry from"
    file=/etc/apt/sources.list.d/corvella-src.sources
    note "adding $file (deb-src from $main_uri)"
    {
        echo "Types: deb-src"
        echo "URIs: $main_uri"
        echo "Suites: $codename $codename-updates"
        echo "Components: main"
        echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
        if [ -n "$security_uri" ]; then
            echo
            echo "Types: deb-src"
            echo "URIs: $security_uri"
            echo "Suites: $codename-security"
            echo "Components: main"
            echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
        fi
    } >"$file"
}

source_lists_present() {
    [ -n "$(apt-cache showsrc libjpeg-turbo 2>/dev/null | head -n 1)" ]
}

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

# Downloads and unpacks a source package into $work/src/NAME. The newest
# version in the lists can sit in a pool that does not serve its files here,
# so older versions are tried in turn until one downloads completely.
fetch_source() {
    local name=$1 dl="$work/download/$1" v got="" dsc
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
            if (cd "$dl" && apt-get source -qq --download-only "$name=$v") >>"$work/logs/fetch-$name.log" 2>&1; then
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
    # apt has already checked every downloaded file against the hashes in the
    # signed release files, so dpkg-source need not look for the uploader's
    # key (which is not installed here) to trust the .dsc.
    run_step "unpacking $name $got" "$work/logs/fetch-$name.log" \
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
set(CMAKE_FIND_ROOT_PATH "$prefix" "/usr/$triple")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Configures, builds and installs one library with its own CMake build, in a
# build folder outside its source tree.
cmake_build() {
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
    # libtiff gives up on JPEG or zlib support without an error when it
    # cannot find them, which would leave wallpapers in those TIFF flavours
    # unreadable; refuse such a build before spending time on it.
    if [ "$name" = tiff ]; then
        check_tiff_config "$triple" "$bld"
    fi
    run_step "$triple: building $name" "$log" cmake --build "$bld" -j "$JOBS"
    run_step "$triple: installing $name" "$log" cmake --install "$bld"
    cd "$work"
}

check_tiff_config() {
    local triple=$1 bld=$2 header macro
    for header in "$bld/libtiff/tif_config.h" "$bld/libtiff/tiffconf.h"; do
        [ -f "$header" ] || die "$triple: libtiff's configure step did not generate $(basename "$header")"
    done
    for macro in JPEG_SUPPORT ZIP_SUPPORT; do
        grep -Eq "^#define[[:space:]]+$macro([[:space:]]|$)" "$bld/libtiff/tiffconf.h" "$bld/libtiff/tif_config.h" \
            || die "$triple: libtiff was configured without $macro (its CMake did not find the library; see the configure log)"
    done
}

prefix_is_ours_or_empty() {
    local prefix=$1
    [ ! -e "$prefix" ] && return 0
    [ -d "$prefix" ] || return 1
    [ -e "$prefix/$MARKER_NAME" ] && return 0
    [ -z "$(ls -A "$prefix")" ]
}

build_triple() {
    local triple=$1 prefix zlib_lib zlib_inc start f name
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
    write_toolchain "$triple" "$prefix" "$work/build/$triple/toolchain.cmake"

    note "$triple: building into $prefix"
    # The v6b API (JPEG_LIB_VERSION 62) is the one every consumer of libjpeg
    # understands, and the SIMD code is what makes decoding large photos fast.
    cmake_build "$triple" "$prefix" libjpeg-turbo \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF \
        -DWITH_SIMD=ON -DREQUIRE_SIMD=ON

    # libpng has renamed its switch for the command-line programs between
    # releases, so pass whichever name this source tree knows.
    local png_programs=-DPNG_EXECUTABLES=OFF
    if grep -q 'option(PNG_TOOLS' "$work/src/libpng1.6/CMakeLists.txt"; then
        png_programs=-DPNG_TOOLS=OFF
    fi
    # Debian's MinGW zlib installs libz.dll.a next to libz.a, and FindZLIB
    # would prefer the import library; naming the archive keeps the result
    # free of a zlib1.dll dependency. libtiff gets the same treatment.
    cmake_build "$triple" "$prefix" libpng1.6 \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF "$png_programs" \
        -DZLIB_LIBRARY:FILEPATH="$zlib_lib" -DZLIB_INCLUDE_DIR:PATH="$zlib_inc"

    cmake_build "$triple" "$prefix" tiff \
        -DBUILD_SHARED_LIBS=OFF \
        -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
        -Dzlib=ON -Djpeg=ON -Dpixarlog=OFF \
        -Dwebp=OFF -Dzstd=OFF -Dlzma=OFF -Djbig=OFF -Dlibdeflate=OFF -Dlerc=OFF \
        -Djpeg12=OFF -Dcxx=OFF -Dsphinx=OFF \
        -DZLIB_LIBRARY:FILEPATH="$zlib_lib" -DZLIB_INCLUDE_DIR:PATH="$zlib_inc"

    for f in lib/libjpeg.a lib/libpng16.a lib/libtiff.a \
             include/jpeglib.h include/png.h include/tiffio.h; do
        [ -f "$prefix/$f" ] || die "$triple: the build finished but $prefix/$f is missing"
    done

    {
        echo "recipe $RECIPE_REV"
        echo "triple $triple"
        for name in $SOURCE_PACKAGES; do
            echo "$name $(cat "$work/src/$name.version")"
        done
        echo "zlib (libz-mingw-w64-dev) $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
    } >"$prefix/$STAMP_NAME.tmp"
    rm -f "$prefix/$MARKER_NAME"
    echo "complete prefix of scripts/build-deps.sh" >"$prefix/$MARKER_NAME"
    mv "$prefix/$STAMP_NAME.tmp" "$prefix/$STAMP_NAME"
    note "$triple: done in $((SECONDS - start)) s"
}

# ---------------------------------------------------------------------------
# --check: link a test program statically against a prefix and exercise each
# library once, so that a broken SIMD build, a missing codec or a stray DLL
# dependency shows up here rather than in the application.

write_check_source() {
    cat >"$1" <<'EOF'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#if JPEG_LIB_VERSION != 62
#error "libjpeg must expose the v6b API (JPEG_LIB_VERSION 62)"
#endif

#define W 64
#define H 48

static void fill(unsigned char *rgb)
{
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            unsigned char *p = rgb + (y * W + x) * 3;
            p[0] = (unsigned char)(x * 4);
            p[1] = (unsigned char)(y * 5);
            p[2] = 128;
        }
}

/* The image is a smooth gradient, so a lossy round trip must stay close. */
static int close_enough(const unsigned char *a, const unsigned char *b, int tolerance)
{
    for (int i = 0; i < W * H * 3; i++)
        if (abs(a[i] - b[i]) > tolerance)
            return 0;
    return 1;
}

static int check_jpeg(const unsigned char *rgb)
{
    struct jpeg_compress_struct c;
    struct jpeg_decompress_struct d;
    struct jpeg_error_mgr cerr, derr;
    unsigned char *buf = NULL, out[W * H * 3];
    unsigned long size = 0;

    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = W;
    c.image_height = H;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < H) {
        JSAMPROW row = (JSAMPROW)(rgb + c.next_scanline * W * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);

    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, buf, size);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    if (d.output_width != W || d.output_height != H || d.output_components != 3) {
        fprintf(stderr, "jpeg: decoded %ux%ux%d\n", d.output_width, d.output_height, d.output_components);
        return 0;
    }
    while (d.output_scanline < H) {
        JSAMPROW row = out + d.output_scanline * W * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    free(buf);
    if (!close_enough(rgb, out, 12)) {
        fprintf(stderr, "jpeg: round trip differs too much\n");
        return 0;
    }
    return 1;
}

static int check_png(const unsigned char *rgb)
{
    png_image img;
    png_alloc_size_t size = 0;
    unsigned char out[W * H * 3];
    void *buf;

    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = W;
    img.height = H;
    img.format = PNG_FORMAT_RGB;
    if (!png_image_write_get_memory_size(img, size, 0, rgb, 0, NULL)) {
        fprintf(stderr, "png: sizing failed: %s\n", img.message);
        return 0;
    }
    buf = malloc(size);
    if (!png_image_write_to_memory(&img, buf, &size, 0, rgb, 0, NULL)) {
        fprintf(stderr, "png: write failed: %s\n", img.message);
        return 0;
    }
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, buf, size)) {
        fprintf(stderr, "png: read failed: %s\n", img.message);
        return 0;
    }
    img.format = PNG_FORMAT_RGB;
    if (img.width != W || img.height != H || !png_image_finish_read(&img, NULL, out, 0, NULL)) {
        fprintf(stderr, "png: decode failed: %s\n", img.message);
        return 0;
    }
    free(buf);
    if (memcmp(rgb, out, sizeof out) != 0) {
        fprintf(stderr, "png: lossless round trip changed pixels\n");
        return 0;
    }
    return 1;
}

static int check_tiff(const unsigned char *rgb, uint16_t compression, int tolerance)
{
    const char *path = "check.tif";
    unsigned char out[W * H * 3];
    TIFF *t;

    if (!TIFFIsCODECConfigured(compression)) {
        fprintf(stderr, "tiff: compression %u is not configured\n", compression);
        return 0;
    }
    t = TIFFOpen(path, "w");
    if (!t)
        return 0;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, 95);
    for (int y = 0; y < H; y++)
        if (TIFFWriteScanline(t, (void *)(rgb + y * W * 3), y, 0) < 0) {
            TIFFClose(t);
            return 0;
        }
    TIFFClose(t);

    t = TIFFOpen(path, "r");
    if (!t)
        return 0;
    for (int y = 0; y < H; y++)
        if (TIFFReadScanline(t, out + y * W * 3, y, 0) < 0) {
            TIFFClose(t);
            return 0;
        }
    TIFFClose(t);
    remove(path);
    if (!close_enough(rgb, out, tolerance)) {
        fprintf(stderr, "tiff: round trip with compression %u differs\n", compression);
        return 0;
    }
    return 1;
}

int main(void)
{
    static unsigned char rgb[W * H * 3];
    struct jpeg_error_mgr err;

    fill(rgb);
    if (jpeg_std_error(&err) != &err || !check_jpeg(rgb))
        return 1;
    if (!check_png(rgb))
        return 1;
    if (!check_tiff(rgb, COMPRESSION_ADOBE_DEFLATE, 0) || !check_tiff(rgb, COMPRESSION_JPEG, 12))
        return 1;
    printf("ok: jpeg %d, png %s, zlib %s\n%s\n", JPEG_LIB_VERSION,
           png_get_libpng_ver(NULL), zlibVersion(), TIFFGetVersion());
    return 0;
}
EOF
}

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
    local triple=$1 prefix dir exe dll bad="" dlls winepfx out
    prefix=$(prefix_of "$triple")
    dir="$work/check/$triple"
    mkdir -p "$dir"
    write_check_source "$dir/check.c"
    exe="$dir/check.exe"
    run_step "$triple: linking the check program" "$work/logs/check-$triple.log" \
        "$triple-gcc-posix" -std=c99 -O2 -Wall -static -o "$exe" "$dir/check.c" \
            -I"$prefix/include" -L"$prefix/lib" -ltiff -lpng16 -ljpeg -lz -lm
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
            note "$triple: under Wine: $(echo "$out" | tr -d '\r' | head -n 2 | tr '\n' ' ')"
            ;;
        *)
            note "$triple: linked and checked imports (no 32-bit Wine here to run it)"
            ;;
    esac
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
