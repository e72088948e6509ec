#!/usr/bin/env bash
# Checks that our C++ files are as clang-format writes them with the project's .clang-format:
# the files given, or else every tracked .cpp and .h under src/, tests/, tools/, bench/ and
# fuzz/. Exits 0 when they all are, 1 naming those that differ, and 77 (the test "format" is then
# skipped) when the clang-format the tree is kept with is not installed: another major version
# lays out some constructs otherwise, and that is no fault of the tree.
set -euo pipefail

# The one place that names the version the tree is kept with.
readonly kept_with=14

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

major_of() {
    local text
    text=$("$1" --version 2>/dev/null) || true
    sed -n 's/.*clang-format version \([0-9][0-9]*\)\..*/\1/p' <<<"$text"
}

# CLANG_FORMAT names the one to use instead of those found on PATH.
if [ -n "${CLANG_FORMAT:-}" ]; then
    candidates=("$CLANG_FORMAT")
else
    candidates=("clang-format-$kept_with" clang-format)
fi
formatter=""
others=()
for candidate in "${candidates[@]}"; do
    command -v "$candidate" >/dev/null || continue
    major=$(major_of "$candidate")
    if [ "$major" = "$kept_with" ]; then
        formatter=$candidate
        break
    fi
    others+=("clang-format ${major:-of unknown version} ($candidate)")
done
if [ -z "$formatter" ]; then
    if [ ${#others[@]} -eq 0 ]; then
        echo "skipped: no clang-format installed; the tree is kept with clang-format $kept_with" >&2
    else
        found=$(printf ', %s' "${others[@]}")
        echo "skipped: the tree is kept with clang-format $kept_with, and only ${found#, } is" \
            "installed, which lays out some code otherwise" >&2
    fi
    exit 77
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    cd "$root"
    folders=(src tests tools bench fuzz)
    patterns=()
    for folder in "${folders[@]}"; do
        patterns+=("$folder/*.cpp" "$folder/*.h")
    done
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t tracked < <(git ls-files -- "${patterns[@]}")
    else
        mapfile -t tracked < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \))
    fi
    files=()
    for file in "${tracked[@]}"; do
        [ -f "$file" ] && files+=("$file") # not one deleted from the work tree
    done
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "no file to check" >&2
    exit 1
fi

# clang-format finds .clang-format in the folders above each file; --dry-run --Werror reports
# each place that would change and fails.
if report=$("$formatter" --style=file --dry-run --Werror "${files[@]}" 2>&1); then
    echo "${#files[@]} files as $formatter ($kept_with) writes them"
    exit 0
fi
violation='s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p'
mapfile -t differing < <(sed -n "$violation" <<<"$report" | sort -u)
if [ ${#differing[@]} -eq 0 ]; then
    echo "$report" >&2
    echo "$formatter failed" >&2
    exit 1
fi
echo "Not as $formatter writes them (${#differing[@]} of ${#files[@]} files):" >&2
printf '  %s\n' "${differing[@]}" >&2
echo "Rewrite them with: $formatter -i <file>..." >&2
exit 1
