# Sourced (not run) by what runs several Windows programs in a row under Wine: one Wine server
# kept up for all of them, so that none pays its start and none starts while the last one's
# server is shutting down (which can lose its connection: "wine client error ... Connection
# reset by peer").

# Starts a persistent server for WINEPREFIX (made first when missing) with Wine's services, for
# the Wine program $1; any words after it (`taskset -c 0`) go before the server and the services.
# `wineserver -p` only makes a server it starts itself persistent, and refuses to start beside
# one already running: a server left by an earlier run is stopped first (left alone it would quit
# three seconds after its last program, and the next program would wait half a second for a new
# one). Wine's services (services.exe and its device drivers) start with the first program and
# outlive it holding its output open, which CTest would wait for: they start here instead.
keep_wine_server_up() {
    local wine="$1" wineserver
    shift
    wineserver="$(dirname "$(realpath "$wine")")/wineserver"
    if [ ! -d "$WINEPREFIX" ]; then
        "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
        "$wineserver" -w
    fi
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    "$@" "$wineserver" -p
    "$@" "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
}
