#!/usr/bin/env bash
# The format check on a file as clang-format writes it and one that is not: it must fail naming
# only the second, pass the first alone, and skip under a clang-format of another version.
set -euo pipefail
check=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/.clang-format" "$work/"
printf 'int kept() {\n    return 1;\n}\n' >"$work/Kept.cpp"
printf 'int  broken( ){return 1;}\n' >"$work/Broken.h"

run() {
    set +e
    output=$(bash "$check" "$@" 2>&1)
    status=$?
    set -e
}
fail() {
    printf '%s\n\nthe check printed:\n%s\n' "$1" "$output" >&2
    exit 1
}

run "$work/Kept.cpp" "$work/Broken.h"
if [ $status -eq 77 ]; then
    echo "$output"
    exit 77
fi
[ $status -eq 1 ] || fail "a misformatted file gave status $status, not 1"
grep -qx "  $work/Broken.h" <<<"$output" || fail "the misformatted file is not named"
! grep -q "Kept.cpp" <<<"$output" || fail "the well-formatted file is named too"

run "$work/Kept.cpp"
[ $status -eq 0 ] || fail "a well-formatted file gave status $status, not 0"

printf '#!/bin/sh\necho "Debian clang-format version 99.1.0"\n' >"$work/clang-format-99"
chmod +x "$work/clang-format-99"
CLANG_FORMAT=$work/clang-format-99 run "$work/Broken.h"
[ $status -eq 77 ] || fail "another version gave status $status, not 77 (skipped)"
grep -q "only clang-format 99 (.*clang-format-99) is installed" <<<"$output" || fail "the skip does not say why"
echo "the check fails, passes and skips as it should"
