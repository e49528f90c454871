#!/usr/bin/env bash
# End to end: PalimpApp in a real window (SDL2 under Xvfb), driven with xdotool as a
# person would drive it. The program writes the state of its windows on request
# (PALIMP_STATE_FILE: one line a window, class, id, rectangles and text; one line a menu
# item); each step waits until that state shows its effect.
#
# Usage: palimp_app_e2e.sh PATH/TO/PalimpApp
set -euo pipefail

app=${1:?usage: $0 PATH/TO/PalimpApp}
label=
source "$(dirname "$0")/common.sh"

start_xvfb 1024x768
start_app "$app"

# field N of the state line of the control with an id (window lines: 2 class, 3 id,
# 4 window rectangle, 5 client rectangle, 6 text)
line_of() { grep -P "^window\t[^\t]*\t$1\t" "$state" 2> /dev/null | head -1; }
text_of() { line_of "$1" | cut -f6-; }
client_of() { line_of "$1" | cut -f5; }

# Waits (5 s at most) until the control's text is the one given.
expect_text() {
    local id=$1 want=$2 what=$3
    for _ in $(seq 100); do
        [ "$(text_of "$id")" = "$want" ] && { echo "ok: $what"; return 0; }
        sleep 0.05
    done
    fail "$what: control $id shows '$(text_of "$id")', not '$want'"
}

win=""
for _ in $(seq 100); do
    win=$(xdotool search --name '^PalimpApp$' 2> /dev/null | head -1 || true)
    [ -n "$win" ] && [ -s "$state" ] && break
    kill -0 "$app_pid" 2> /dev/null || fail "PalimpApp ended at start"
    sleep 0.05
done
[ -n "$win" ] || fail "no window titled PalimpApp"
xdotool windowfocus --sync "$win"
expect_text 1001 "Multi-line" "the dialog starts with its texts"

# Click into the multi-line CPalimp control, go to its end and type.
IFS=, read -r l t r b <<< "$(client_of 1001)"
xdotool mousemove $((l + 20)) $((t + 10)) click 1
xdotool key --delay 20 ctrl+End
xdotool type --delay 20 ' undo me'
expect_text 1001 "Multi-line undo me" "typing"
xdotool key --delay 20 ctrl+BackSpace
expect_text 1001 "Multi-line undo " "Ctrl+Backspace deletes the word"
xdotool key --delay 20 ctrl+z
expect_text 1001 "Multi-line undo me" "Ctrl+Z undoes it"
xdotool key --delay 20 ctrl+y
expect_text 1001 "Multi-line undo " "Ctrl+Y redoes it"
xdotool key --delay 20 ctrl+z
expect_text 1001 "Multi-line undo me" "Ctrl+Z again"

# A right click opens the context menu; its Redo item is clicked with the mouse.
xdotool mousemove $((l + 40)) $((t + 30)) click 3
redo=""
for _ in $(seq 100); do
    redo=$(grep -P "^item\t[0-9]+\t[^\t]*\t&Redo" "$state" 2> /dev/null | head -1 | cut -f3 || true)
    [ -n "$redo" ] && break
    sleep 0.05
done
[ -n "$redo" ] || fail "the context menu shows no Redo item"
IFS=, read -r il it ir ib <<< "$redo"
xdotool mousemove $(((il + ir) / 2)) $(((it + ib) / 2))
sleep 0.1
xdotool click 1
expect_text 1001 "Multi-line undo " "the menu's Redo"

# Alt+S presses "&Set text", which sets the single-line control.
xdotool key --delay 20 alt+s
expect_text 1000 "Text" "Alt+S sets the single-line text"

# Enter ends the dialog and the program.
xdotool key --delay 20 Return
for _ in $(seq 100); do
    kill -0 "$app_pid" 2> /dev/null || break
    sleep 0.05
done
if kill -0 "$app_pid" 2> /dev/null; then fail "PalimpApp still runs after Enter"; fi
wait "$app_pid" || fail "PalimpApp ended with status $?"
app_pid=""
echo "ok: Enter ends the program"
echo "e2e: 1 passed, 0 failed"
