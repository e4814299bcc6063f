#!/usr/bin/env bash
# Builds Quillon with warnings as errors and runs every test (in ./build),
# then the same once more with AddressSanitizer and UndefinedBehaviorSanitizer
# (in ./build-asan). The tests start their own FTP and HTTP servers on
# 127.0.0.1. QUILLON_JOBS sets the parallel jobs (default: every core).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${QUILLON_PACKAGES[@]}" "${QUILLON_TEST_PACKAGES[@]}"
jobs=${QUILLON_JOBS:-$(nproc)}

# suite FOLDER [CMAKE-OPTION...]: configures, builds and runs ctest there;
# fails when the build or a test fails. ctest's output goes to FOLDER/ctest.log.
suite() {
    local dir=$1
    shift
    # The demo command may have configured the same folder without tests.
    cmake -S "$top" -B "$dir" -DQUILLON_WERROR=ON -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCH=ON "$@" >/dev/null &&
        cmake --build "$dir" -j"$jobs" || { echo "build failed" >"$dir/ctest.log"; return 1; }
    (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" 2>&1 | tee ctest.log; exit "${PIPESTATUS[0]}")
}

suite "$top/build"
plain=$?
suite "$top/build-asan" -DQUILLON_SANITIZE=ON
sanitized=$?

# The two summaries, then one closing line over both.
passed=0 failed=0
for dir in build build-asan; do
    line=$(grep -E '^[0-9]+% tests passed' "$top/$dir/ctest.log" | tail -n 1)
    echo "$dir: ${line:-no tests ran}"
    if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
        failed=$((failed + BASH_REMATCH[1]))
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    fi
done
echo "tests: $passed passed, $failed failed"
[ "$plain" -eq 0 ] && [ "$sanitized" -eq 0 ]
