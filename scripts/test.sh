#!/usr/bin/env bash
# Builds Quillon with warnings as errors and runs every test. The tests start
# their own FTP and HTTP servers on 127.0.0.1.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${QUILLON_PACKAGES[@]}" "${QUILLON_TEST_PACKAGES[@]}"
set -e
# The demo command may have configured the same folder without tests.
cmake -S "$top" -B "$top/build" -DQUILLON_WERROR=ON -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCH=ON >/dev/null
cmake --build "$top/build" -j"$(nproc)"
set +e
cd "$top/build"
ctest --output-on-failure --no-tests=error -j"$(nproc)" 2>&1 | tee ctest.log
rc=${PIPESTATUS[0]}
# The summary line ends the output.
grep -E '^[0-9]+% tests passed' ctest.log | tail -n 1
exit "$rc"
