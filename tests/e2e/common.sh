# What the real-window tests share: their tools, a work folder removed at the end, a
# failure report with the program's last state and output, an Xvfb of their own, and the
# program started on it. Sourced by each test after it has set `label` (shown on failure).

for tool in Xvfb xdotool xdpyinfo; do
    command -v "$tool" > /dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
state="$work/state.txt"
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL${label:+ ($label)}: $*"
    echo "--- last state ---"
    cat "$state" 2> /dev/null || true
    echo "--- program output ---"
    cat "$work/app.log" 2> /dev/null || true
    exit 1
}

# start_xvfb WIDTHxHEIGHT: a display of our own, on a number the X server chooses (tests
# may run side by side), exported as DISPLAY once it takes clients. A busy machine can take
# several seconds to bring it up. -noreset: an X server starts itself afresh when its last
# client leaves, so the program connecting just after the readiness check left would now
# and then find no server to open.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3> "$work/display" > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display="" n
    for _ in $(seq 600); do
        n=$(cat "$work/display" 2> /dev/null || true)
        if [ -n "$n" ] && xdpyinfo -display ":$n" > /dev/null 2>&1; then
            display=":$n"
            break
        fi
        kill -0 "$xvfb_pid" 2> /dev/null || break
        sleep 0.05
    done
    [ -n "$display" ] || fail "no Xvfb display could start"
    export DISPLAY=$display
}

# start_app PATH/TO/PalimpApp: the program in a real SDL window, writing its state file.
# In a sanitizer build the desktop's own libraries (D-Bus, the X client libraries that SDL
# loads and unloads) keep memory to the end; leaks of our code are the unit tests' to find,
# so the leak check is off for this run.
start_app() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        PALIMP_DISPLAY=sdl SDL_RENDER_DRIVER=software PALIMP_STATE_FILE="$state" "$1" \
        > "$work/app.log" 2>&1 &
    app_pid=$!
}
