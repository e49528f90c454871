#!/usr/bin/env bash
# Runs the project's static checks: clang-format in check mode over every C++
# file, then clang-tidy (configured by .clang-tidy and tests/.clang-tidy) over
# the sources, using the compile database of build/lint, which it configures
# itself (and in which it generates the embedded resources).
#
#   scripts/lint.sh                  format check and clang-tidy over the whole tree
#   scripts/lint.sh --format         format check only
#   scripts/lint.sh --tidy [RE]      clang-tidy only, optionally over files matching RE
#   scripts/lint.sh --changed [BASE] format check over the whole tree, clang-tidy over the
#                                    sources changed since BASE and those that include a
#                                    changed header (what CI runs)
#
# clang-tidy over the whole tree takes about half an hour of CPU time, so CI checks only
# what changed. BASE is, in this order: the argument, $PALIMP_LINT_BASE, the merge base
# with origin/main when HEAD is not on it, or the commit before HEAD (for a merge, its
# first parent: everything the merge brought). Uncommitted changes count as changed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=all
what=""
filter="$root/(platform|demo_app|tools|undo_edit|tests)/"
case "${1:-}" in
    --format) mode=format ;;
    --tidy)
        mode=tidy
        [[ -n "${2:-}" ]] && filter="$2"
        ;;
    --changed)
        mode=changed
        base="${2:-${PALIMP_LINT_BASE:-}}"
        ;;
    "") ;;
    *)
        echo "usage: $0 [--format | --tidy [FILE-REGEX] | --changed [BASE]]" >&2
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

# The sources that clang-tidy must see after a change since $base: the changed .cpp files,
# and every .cpp that includes a changed header, directly or through other headers.
changed_sources() {
    local -a changed headers sources
    mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' '*.hpp' '*.cc')
    mapfile -t sources < <(printf '%s\n' "${changed[@]}" | grep -E '\.(cpp|cc)$')
    mapfile -t headers < <(printf '%s\n' "${changed[@]}" | grep -E '\.(h|hpp)$')
    local -A seen=()
    local h includer
    while ((${#headers[@]})); do
        h=${headers[-1]}
        unset 'headers[-1]'
        [[ -n ${seen[$h]:-} ]] && continue
        seen[$h]=1
        while IFS= read -r includer; do
            case $includer in
                *.cpp | *.cc) sources+=("$includer") ;;
                *) headers+=("$includer") ;;
            esac
        done < <(git grep -lE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](.*/)?$(basename "$h")[>\"]" \
            -- '*.cpp' '*.cc' '*.h' '*.hpp')
    done
    printf '%s\n' "${sources[@]}" | sort -u
}

if [[ $mode == changed ]]; then
    if [[ -z $base ]]; then
        if git rev-parse -q --verify origin/main >/dev/null &&
            ! git merge-base --is-ancestor HEAD origin/main; then
            base=$(git merge-base HEAD origin/main)
        elif git rev-parse -q --verify HEAD^ >/dev/null; then
            base=HEAD^
        fi
    fi
    if [[ -z $base ]]; then
        mode=all
    else
        # What this branch changed, not what the base gained since the branch left it.
        base=$(git merge-base HEAD "$base")
        mapfile -t tidy_files < <(changed_sources | grep -E '^(platform|demo_app|tools|undo_edit|tests)/')
        if ((${#tidy_files[@]} == 0)); then
            filter=""
        else
            filter="$root/($(printf '%s\n' "${tidy_files[@]}" | sed 's/[.+]/\\&/g' | paste -sd'|'))\$"
        fi
        what="${#tidy_files[@]} source(s) changed since $(git rev-parse --short "$base")"
        [[ -n $filter ]] || echo "== clang-tidy: no source changed since $(git rev-parse --short "$base")"
    fi
fi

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

if [[ $mode != format && -n $filter ]]; then
    tidy=$(find_tool clang-tidy-14 clang-tidy) || exit 1
    runner=$(find_tool run-clang-tidy-14 run-clang-tidy) || exit 1
    build="$root/build/lint"
    echo "== configure $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DPALIMP_BUILD_BENCHMARKS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null || exit 1
    # The resource step writes a source file the compile database names; nothing else
    # needs building for the checks.
    cmake --build "$build" --target palimp_resources_object >/dev/null || exit 1
    echo "== clang-tidy over ${what:-$filter}"
    log=$(mktemp)
    "$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "${PALIMP_JOBS:-$(nproc)}" -quiet \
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
