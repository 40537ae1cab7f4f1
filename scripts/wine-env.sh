# The environment every Wine run of the tests shares: sourced, not run.
: "${CORVELLA_WINE_HOME:=${XDG_CACHE_HOME:-$HOME/.cache}/corvella/wine-home}"
export WINEPREFIX="${CORVELLA_WINEPREFIX:-$CORVELLA_WINE_HOME/prefix}"
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
