#!/usr/bin/env bash
# Builds Quillon and starts it on the bundled demo package (demo mode, no
# receiver needed). Without a display the demo runs on a virtual one, its
# screens answered by the test hook, and ends by itself.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${QUILLON_PACKAGES[@]}" xvfb xauth
cmake -S "$top" -B "$top/build" -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target Quillon XP Vista

program="$top/build/bin/Quillon"
# The demo package is the install folder; the log and the settings file are
# written beside the program.
args=("/TestDir=$top/examples/demo/")
where() {
    echo "The demo's log:      $top/build/bin/Quillon Demo_log.txt"
    echo "Its settings file:   $top/build/bin/Quillon.ini"
}

# The answers a user would give: the splash, the connection method screen
# (the demo package holds no settings file), Yes, No, and the Close button.
answers="start; continue; yes; no; close-button"

# A display that only xvfb-run's virtual server shows: nobody could click.
virtual_display() {
    case "${XAUTHORITY:-}" in */xvfb-run.*/Xauthority) return 0 ;; esac
    return 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display: the demo runs on a virtual display (xvfb-run), its screens"
    echo "answered by the test hook: QUILLON_AUTOPILOT=\"${QUILLON_AUTOPILOT:-$answers}\"."
    rc=0
    QUILLON_AUTOPILOT="${QUILLON_AUTOPILOT:-$answers}" timeout 300 \
        xvfb-run -a "$program" "${args[@]}" || rc=$?
    where
    exit "$rc"
fi
if virtual_display && [ -z "${QUILLON_AUTOPILOT:-}" ]; then
    echo "The display is xvfb-run's virtual one: the demo's screens are answered by the test"
    echo "hook: QUILLON_AUTOPILOT=\"$answers\"."
    rc=0
    QUILLON_AUTOPILOT="$answers" timeout 300 "$program" "${args[@]}" || rc=$?
    where
    exit "$rc"
fi
where
exec "$program" "${args[@]}"
