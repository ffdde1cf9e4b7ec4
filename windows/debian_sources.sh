# Sourced by the scripts that build Windows libraries from Debian's own source packages.
# ensure_debian_sources PACKAGE[=VERSION]: makes `apt-get source` find the package, adding
# source entries for the same archive and suites the system installs from when it cannot.
# Needs root (or sudo) the first time.
ensure_debian_sources() {
    apt-get source --print-uris "$1" >/dev/null 2>&1 && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo tee /etc/apt/sources.list.d/corvantis-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo apt-get update -qq
}
