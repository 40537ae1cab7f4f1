# shellcheck shell=bash
# shellcheck disable=SC2154 # $work comes from scripts/build-deps.sh
# Host setup for scripts/build-deps.sh, which sources this file: the packages
# the builds need, and the deb-src entry needed to fetch source packages.

readonly APT_PACKAGES="nasm cmake ninja-build dpkg-dev curl g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev"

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
