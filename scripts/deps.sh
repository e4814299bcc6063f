# Sourced by the set-up scripts: installs the Debian packages that are missing.
# Usage: ensure_packages pkg...
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Missing packages. Run this, then start again:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

QUILLON_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libcurl4-openssl-dev libzip-dev
    libjpeg62-turbo-dev zlib1g-dev libsodium-dev libgtest-dev fonts-dejavu-core fonts-liberation2)
# The desktop tests: a virtual X server, a window manager, and the X tools
# that read windows (xprop, xwininfo) and take screenshots (xwd). Two FTP
# servers: pyftpdlib and pure-ftpd.
QUILLON_TEST_PACKAGES=(python3 python3-pyftpdlib pure-ftpd curl openssl xvfb openbox x11-utils x11-apps)
