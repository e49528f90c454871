#!/usr/bin/env bash
# Runs the project's static checks: clang-format in check mode over every C++
# file, then clang-tidy (configured by .clang-tidy and tests/.clang-tidy) over
# the sources, using the compile database of build/lint, which it configures
# itself (and in which it generates the embedded resources).
#
#   scripts/lint.sh              format check and clang-tidy over the whole tree
#   scripts/lint.sh --format     format check only
#   scripts/lint.sh --tidy [RE]  clang-tidy only, optionally over files matching RE
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=all
filter="$root/(platform|demo_app|tools|undo_edit|tests)/"
case "${1:-}" in
    --format) mode=format ;;
    --tidy)
        mode=tidy
        [[ -n "${2:-}" ]] && filter="$2"
        ;;
    "") ;;
    *)
        echo "usage: $0 [--format | --tidy [FILE-REGEX]]" >&2
        exit 2
        ;;
esac

find_tool() {
    local name
    for name in "$@"; do
        if command -v "$name" >/dev/null 2>&1; then
            echo "$name"
            return 0
        fi
    done
    echo "lint: none of $* found" >&2
    return 1
}

status=0

if [[ $mode != tidy ]]; then
    format=$(find_tool clang-format-14 clang-format) || exit 1
    echo "== clang-format (check only)"
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
    if ! "$format" --dry-run --Werror "${files[@]}"; then
        echo "lint: formatting differs; run: $format -i <file>" >&2
        status=1
    fi
fi

if [[ $mode != format ]]; then
    tidy=$(find_tool clang-tidy-14 clang-tidy) || exit 1
    runner=$(find_tool run-clang-tidy-14 run-clang-tidy) || exit 1
    build="$root/build/lint"
    echo "== configure $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DPALIMP_BUILD_BENCHMARKS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null || exit 1
    # The resource step writes a source file the compile database names; nothing else
    # needs building for the checks.
    cmake --build "$build" --target palimp_resources_object >/dev/null || exit 1
    echo "== clang-tidy over $filter"
    log=$(mktemp)
    "$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$(nproc)" -quiet \
        "$filter" 2>&1 | sed -r 's/\x1b\[[0-9;]*m//g' >"$log"
    # run-clang-tidy's exit code does not reflect warnings, so look for them.
    grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u
    if grep -qE '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log"; then
        echo "lint: clang-tidy found problems (full output: $log)" >&2
        status=1
    else
        rm -f "$log"
    fi
fi

exit $status
