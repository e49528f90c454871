#!/usr/bin/env bash
# One Wine environment for a whole test run: a private X display (Xvfb) and one Wine prefix,
# created once and kept in the build tree, with its server kept running between tests.
#
#   wine.sh STATE_DIR start        starts Xvfb and the Wine server (creates the prefix once)
#   wine.sh STATE_DIR run CMD...   runs CMD (a program.exe and its arguments, or a script
#                                  that calls wine) on that display and in that prefix
#   wine.sh STATE_DIR differs CMD...
#                                  runs CMD as "run" does, for tests that meet a known
#                                  difference of Wine's: succeeds when CMD fails or crashes,
#                                  fails when CMD passes (Wine came to agree with Windows)
#   wine.sh STATE_DIR stop         stops the Wine server and Xvfb
set -euo pipefail

state=${1:?usage: $0 STATE_DIR start|run|differs|stop}
action=${2:?usage: $0 STATE_DIR start|run|differs|stop}
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)

export WINEPREFIX="$state/prefix"
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers at prefix creation: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

case "$action" in
start)
    for tool in wine wineserver Xvfb xdpyinfo; do
        command -v "$tool" > /dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
    done
    if [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2> /dev/null; then
        echo "Xvfb already runs on $(cat "$state/display")"
    else
        rm -f "$state/display.n"
        setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$state/display.n" \
            < /dev/null > "$state/xvfb.log" 2>&1 &
        echo $! > "$state/xvfb.pid"
        display=""
        for _ in $(seq 200); do
            n=$(cat "$state/display.n" 2> /dev/null || true)
            if [ -n "$n" ] && xdpyinfo -display ":$n" > /dev/null 2>&1; then
                display=":$n"
                break
            fi
            sleep 0.05
        done
        [ -n "$display" ] || { echo "Xvfb did not start"; cat "$state/xvfb.log"; exit 1; }
        echo "$display" > "$state/display"
        echo "Xvfb runs on $display"
    fi
    export DISPLAY=$(cat "$state/display")
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "creating the Wine prefix (once)"
        wineboot -i > "$state/wineboot.log" 2>&1 || { cat "$state/wineboot.log"; exit 1; }
        wineserver -w
    fi
    if [ ! -f "$WINEPREFIX/.palimp-configured" ]; then
        # Every program's windows live inside one Wine desktop window: without a window
        # manager, X would make each window that closes wait for a withdrawal that never
        # comes.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
            < /dev/null >> "$state/wineboot.log" 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
            < /dev/null >> "$state/wineboot.log" 2>&1
        # No debugger for a program that crashes: it ends at once and its test fails.
        wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /f \
            < /dev/null >> "$state/wineboot.log" 2>&1 || true
        touch "$WINEPREFIX/.palimp-configured"
        # The settings hold for Wine processes started from now on.
        wineserver -w
    fi
    # The server stays up for the whole run, so that each test starts quickly.
    wineserver -p < /dev/null > /dev/null 2>&1 || true
    # Wine's own services start here, away from the output of the tests: a service that a
    # test's first program started would hold that test's output open after it ends.
    wine wineboot < /dev/null > "$state/services.log" 2>&1 || true
    echo "Wine ready: prefix $WINEPREFIX"
    ;;
run)
    [ -f "$state/display" ] || { echo "no Wine environment: run '$0 $state start' first"; exit 1; }
    export DISPLAY=$(cat "$state/display")
    export PALIMP_WINE="$0 $state run"
    case "$1" in
    *.exe) exec wine "$@" ;;
    *) exec "$@" ;;
    esac
    ;;
differs)
    status=0
    "$0" "$state" run "$@" || status=$?
    if [ "$status" -eq 0 ]; then
        echo "PASSES under Wine now: remove its line from wine_differences.txt"
        exit 1
    fi
    echo "fails under Wine as listed (status $status)"
    ;;
stop)
    if [ -f "$state/display" ]; then
        DISPLAY=$(cat "$state/display") wineserver -k 2> /dev/null || true
    fi
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2> /dev/null || true
        rm -f "$state/xvfb.pid" "$state/display" "$state/display.n"
    fi
    echo "Wine stopped"
    ;;
*)
    echo "usage: $0 STATE_DIR start|run|differs|stop"
    exit 2
    ;;
esac
