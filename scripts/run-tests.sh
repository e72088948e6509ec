#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer; then builds the libFuzzer targets with clang++ and runs each for a
# short fixed number of inputs from its seeds. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run build test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DSORTEVAL_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

run_suite build/tests
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build/tests-sanitize -DSORTEVAL_SANITIZE=ON

# New inputs a target finds go to a throw-away folder named first; the committed seeds stay as
# they are. The targets that read a file write each input to the temporary folder, so it is kept
# in memory where the machine has such a folder.
run_fuzzers() {
    local dir=build/fuzz scratch=${TMPDIR:-/tmp}
    [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DSORTEVAL_WERROR=ON -DSORTEVAL_FUZZ=ON \
        -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build "$dir" --parallel "$jobs" --target sorteval_fuzzers
    local target found
    for target in "$dir"/fuzz/fuzz_*; do
        [ -f "$target" ] && [ -x "$target" ] || continue # not the build's own folders
        found=$(mktemp -d)
        TMPDIR=$scratch "$target" -runs="${SORTEVAL_FUZZ_RUNS:-20000}" -max_len=4096 \
            -print_final_stats=1 "$found" "fuzz/corpus/${target##*/fuzz_}"
        rm -rf "$found"
    done
    # The package reader streams: a package that inflates to tens of megabytes is read in the
    # memory of a small one. A bound under what keeping its content would need; the sanitizer's
    # quarantine of freed memory would otherwise count as memory in use.
    ASAN_OPTIONS=quarantine_size_mb=1 "$dir/fuzz/fuzz_paquete" -rss_limit_mb=80 \
        fuzz/memory/paquete/*
}

run_fuzzers
