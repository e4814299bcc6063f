#!/usr/bin/env bash
# Builds Quillon and starts it on the bundled demo package (demo mode, no
# receiver needed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${QUILLON_PACKAGES[@]}" xvfb xauth
cmake -S "$top" -B "$top/build" -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target Quillon XP Vista
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Quillon's window on."
    echo "Run the demo under a virtual display instead:"
    echo "  xvfb-run -a $top/scripts/demo.sh"
    exit 1
fi
exec "$top/build/bin/Quillon" "/TestDir=$top/examples/demo/"
