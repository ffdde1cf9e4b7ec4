# Shared by the Windows tests under Wine (sourced, not run): a scratch folder WORK, a virtual
# display, fresh Wine prefixes and waiting for what a program does. When the test ends, its Wine
# processes and display are ended and WORK is removed.

WINE="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
WINESERVER="$(dirname "$(realpath "$WINE")")/wineserver"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# File names and the environment pass into Wine as UTF-8.
export LC_ALL=C.UTF-8

# The program whose test is running, for messages.
TEST_NAME="${TEST_NAME:-$(basename "$0" .sh)}"

WORK="$(mktemp -d)"
trap 'end_wine; stop_display; rm -rf "$WORK"' EXIT

fail() {
    echo "$TEST_NAME: FAILED: $*" >&2
    exit 1
}

# Starts Xvfb on a free display (of WIDTHxHEIGHT, 1920x1200 when not given, 24 bits) and exports
# DISPLAY; stop_display ends it.
start_display() {
    local number_file="$WORK/display"
    rm -f "$number_file"
    Xvfb -displayfd 3 -screen 0 "${1:-1920x1200}x24" -noreset -nolisten tcp 3>"$number_file" \
        >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 50); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
    [ -s "$number_file" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$number_file")"
}

stop_display() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}

# A new Wine prefix in FOLDER whose screen density is DPI dots per inch, exported as WINEPREFIX.
# The window's font, Segoe UI, is not in Wine: DejaVu Sans stands in for it, unless FONTS is
# "wine", which leaves Wine to choose its own stand-in, as an installation without Segoe UI would.
new_prefix() {
    local folder="$1" dpi="$2" fonts="${3:-mapped}"
    export WINEPREFIX="$folder"
    "$WINE" wineboot --init >/dev/null 2>&1 || fail "wineboot failed in $folder"
    "$WINESERVER" -w
    local key
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        set_registry_value "$key" LogPixels REG_DWORD "$dpi"
    done
    if [ "$fonts" != wine ]; then
        set_registry_value 'HKCU\Software\Wine\Fonts\Replacements' "Segoe UI" REG_SZ \
            "DejaVu Sans"
    fi
    "$WINESERVER" -w
}

# Sets NAME of TYPE to VALUE under KEY in the current prefix. On a loaded machine a `reg add`
# now and then fails while the prefix's server starts up again; it is tried three times, and
# Wine's own words are shown when it fails for good.
set_registry_value() {
    local key="$1" name="$2" type="$3" value="$4" attempt
    for attempt in 1 2 3; do
        "$WINE" reg add "$key" /v "$name" /t "$type" /d "$value" /f >/dev/null \
            2>"$WORK/reg-error.txt" && return 0
        "$WINESERVER" -w
        sleep "$attempt"
    done
    cat "$WORK/reg-error.txt" >&2
    fail "cannot set $name in $key"
}

# Ends every Wine process of the current prefix.
end_wine() {
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
}

# The Windows form of a path of this machine (Wine's drive Z: is /).
windows_path() {
    local absolute
    absolute="$(realpath -m "$1")"
    printf 'Z:%s' "${absolute//\//\\}"
}

# Waits up to SECONDS for the command after it to succeed.
wait_until() {
    local seconds="$1"
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.5
    done
}
