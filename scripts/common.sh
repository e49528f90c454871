# Shared by the scripts: the checks that come before a build, and phases that print one
# line each while their output goes to a log file. Source it; do not run it.
#
#   palimp_require_writable_tree    stop with a message when build/ cannot be written
#   palimp_start_log NAME           the log is build/logs/NAME.log (PALIMP_LOG)
#   phase LABEL COMMAND...          runs COMMAND, prints "LABEL ... ok (Ns)"; on failure
#                                   prints all of its output and the log's name, and exits;
#                                   the phase's own output stays in $PALIMP_LOG.last
#   test_phase PRESET               ctest for PRESET as a phase, its result line kept for
#                                   palimp_summary
#   palimp_summary                  the closing lines: each test run's result and the log

palimp_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
palimp_results=()
# Parallel jobs for builds and tests (PALIMP_JOBS overrides).
palimp_jobs=${PALIMP_JOBS:-$(nproc)}

palimp_require_writable_tree() {
    if mkdir -p "$palimp_root/build" 2>/dev/null && touch "$palimp_root/build/.writable" 2>/dev/null; then
        return 0
    fi
    cat >&2 <<MSG
The source tree $palimp_root is read-only, and the build goes into its build/ folder.
Copy the tree to a place you can write to and run the script from there, for example:
    cp -r "$palimp_root" "\$HOME/palimp" && "\$HOME/palimp/scripts/$(basename "$0")"
MSG
    exit 2
}

palimp_start_log() {
    mkdir -p "$palimp_root/build/logs"
    PALIMP_LOG="$palimp_root/build/logs/$1.log"
    : >"$PALIMP_LOG"
    palimp_started=$SECONDS
}

# The log's name as a person types it: relative to the tree when it is inside it.
palimp_log_name() {
    local name=${PALIMP_LOG#"$PWD"/}
    echo "$name"
}

phase() {
    local label=$1
    shift
    local start=$SECONDS status=0
    local out="$PALIMP_LOG.last"
    printf '%s ... ' "$label"
    "$@" >"$out" 2>&1 || status=$?
    {
        echo "===== $label: $*"
        cat "$out"
        echo
    } >>"$PALIMP_LOG"
    if [[ $status -eq 0 ]]; then
        echo "ok ($((SECONDS - start))s)"
        return 0
    fi
    echo "FAILED ($((SECONDS - start))s)"
    echo "----- output of \"$label\" -----"
    cat "$out"
    echo "----- end of the output of \"$label\"; full log: $(palimp_log_name)"
    exit "$status"
}

# ctest's own result lines: what ran, what passed, what was skipped.
palimp_ctest() {
    ctest --preset "$1" -j "$palimp_jobs"
}

test_phase() {
    local preset=$1
    phase "$preset: test" palimp_ctest "$preset"
    # The last run's closing line ("100% tests passed, 0 tests failed out of N") and the
    # tests that did not run, as ctest wrote them.
    local line
    palimp_results+=("$preset: $(grep -E 'tests passed, [0-9]+ tests failed out of' "$PALIMP_LOG.last" | tail -1)")
    while IFS= read -r line; do
        palimp_results+=("    not run: ${line#"${line%%[![:space:]]*}"}")
    done < <(grep -E '\((Skipped|Disabled|Not Run)\)' "$PALIMP_LOG.last")
}

palimp_summary() {
    echo
    local line
    for line in "${palimp_results[@]}"; do
        echo "$line"
    done
    echo "All phases passed in $((SECONDS - palimp_started))s. Full log: $(palimp_log_name)"
}
