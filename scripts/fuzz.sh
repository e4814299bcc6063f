#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs with clang (in ./build-fuzz)
# and runs one of them. Usage:
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# TARGET is a folder name of fuzz/corpus (script_reader, settings_reader,
# ftp_listing, usb_packets, zip_check); SECONDS defaults to 300. The corpus
# grows in build-fuzz/corpus/TARGET; a finding is written to
# build-fuzz/findings/TARGET/ and ends the run with a non-zero status.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
[ -d "$top/fuzz/corpus/$target" ] || { echo "no fuzz target \"$target\" (see fuzz/corpus/)"; exit 2; }
ensure_packages "${QUILLON_PACKAGES[@]}" clang-14 libclang-rt-14-dev
build="$top/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DQUILLON_FUZZ=ON -DQUILLON_BUILD_TESTS=OFF \
    -DQUILLON_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${QUILLON_JOBS:-$(nproc)}" --target "fuzz_$target"
mkdir -p "$build/corpus/$target" "$build/findings/$target"
dict=()
[ -f "$top/fuzz/$target.dict" ] && dict=(-dict="$top/fuzz/$target.dict")
# A script that never ends is a finding too: the time-out bounds one input.
exec "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
    -artifact_prefix="$build/findings/$target/" "$@" "$build/corpus/$target" "$top/fuzz/corpus/$target"
