#!/usr/bin/env bash
# A scripted session of the real PalimpApp.exe under Wine: keys and clicks come from the X
# server (xdotool), as a person's would; the controls' texts are read back through their
# window handles by palimp_probe.exe. Run it through wine.sh, which gives the display and
# the prefix.
#
# Usage: wine.sh STATE_DIR run session.sh PalimpApp.exe palimp_probe.exe
set -euo pipefail

app=${1:?usage: $0 PalimpApp.exe palimp_probe.exe}
probe=${2:?usage: $0 PalimpApp.exe palimp_probe.exe}
command -v xdotool > /dev/null || { echo "missing xdotool (scripts/install-deps.sh installs it)"; exit 1; }

work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- program output ---"
    cat "$work/app.log" 2> /dev/null || true
    exit 1
}

text_of() { wine "$probe" text "$1" 2> /dev/null || true; }

# Waits (5 s at most) until the control's text is the one given.
expect_text() {
    local id=$1 want=$2 what=$3 got=""
    for _ in $(seq 50); do
        got=$(text_of "$id")
        [ "$got" = "$want" ] && { echo "ok: $what"; return 0; }
        sleep 0.1
    done
    fail "$what: control $id shows '$got', not '$want'"
}

wine "$app" > "$work/app.log" 2>&1 &
app_pid=$!
wine "$probe" wait || fail "the dialog did not appear"
win=""
for _ in $(seq 100); do
    # The program's own X window, or the Wine desktop window it lives in.
    win=$(xdotool search --name '^(PalimpApp|Default - Wine desktop)$' 2> /dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.05
done
[ -n "$win" ] || fail "no X window for PalimpApp"
xdotool windowfocus --sync "$win"

# The dialog opens centred in the work area (its template puts it at 0, 0).
{ read -r l t r b; read -r wl wt wr wb; } <<< "$(wine "$probe" placement)"
if [ $((l + r - wl - wr)) -lt -1 ] || [ $((l + r - wl - wr)) -gt 1 ] ||
    [ $((t + b - wt - wb)) -lt -1 ] || [ $((t + b - wt - wb)) -gt 1 ]; then
    fail "the dialog is at $l,$t-$r,$b, not centred in the work area $wl,$wt-$wr,$wb"
fi
echo "ok: the dialog is centred at $l,$t"
expect_text 1000 "Single-line" "the single-line control starts with its text"
expect_text 1001 "Multi-line" "the multi-line control starts with its text"

# Into the single-line control with the mouse: type at its end, undo and redo.
read -r l t r b <<< "$(wine "$probe" rect 1000)"
xdotool mousemove $((l + 20)) $((t + 5)) click 1
xdotool key --delay 20 End
xdotool type --delay 20 ' one two'
expect_text 1000 "Single-line one two" "typing"
xdotool key --delay 20 ctrl+BackSpace
expect_text 1000 "Single-line one " "Ctrl+Backspace deletes the word before the caret"
xdotool key --delay 20 ctrl+z
expect_text 1000 "Single-line one two" "Ctrl+Z undoes the word deletion"
xdotool key --delay 20 ctrl+z
expect_text 1000 "Single-line one tw" "Ctrl+Z undoes the last typed character"
xdotool key --delay 20 ctrl+y ctrl+y
expect_text 1000 "Single-line one " "Ctrl+Y twice redoes both"

# The context menu from the keyboard (Shift+F10), twice; each time U chooses Undo, which
# takes a step back from the control's history: the word deletion, then the last typed
# character (the edit control's own single-level undo would instead redo its last undo the
# second time). Redo is not chosen from the menu: Wine's EDIT sends the control only the ids
# of its own items, and drops the Redo item's. The items the control adds (Redo and the
# shortcuts) are checked by the program's and the control's tests, because the probe cannot
# read another process's menu under Wine.
undo_from_menu() {
    xdotool key --delay 20 shift+F10
    wine "$probe" menu || fail "Shift+F10 opened no context menu"
    xdotool key --delay 20 u
    wine "$probe" nomenu || fail "choosing Undo left the context menu open"
}
undo_from_menu
expect_text 1000 "Single-line one two" "Undo from the context menu undoes the word deletion"
undo_from_menu
expect_text 1000 "Single-line one tw" "Undo from the context menu again undoes the last typed character"

# Alt+S presses "&Set text" (the single-line control), Alt+T "Set &text" (the multi-line
# one); each replacement is one step that undo takes back.
xdotool key --delay 20 alt+s
expect_text 1000 "Text" "Alt+S sets the single-line text"
xdotool key --delay 20 alt+t
expect_text 1001 "Text" "Alt+T sets the multi-line text"
expect_text 1000 "Text" "Alt+T leaves the single-line text alone"

# Into the multi-line control with the mouse; Alt+Backspace undoes there, Alt+Shift+Backspace
# redoes.
read -r l t r b <<< "$(wine "$probe" rect 1001)"
xdotool mousemove $((l + 20)) $((t + 10)) click 1
xdotool key --delay 20 ctrl+End
xdotool type --delay 20 '!'
expect_text 1001 "Text!" "typing in the multi-line control"
xdotool key --delay 20 alt+BackSpace
expect_text 1001 "Text" "Alt+Backspace undoes the typing"
xdotool key --delay 20 alt+BackSpace
expect_text 1001 "Multi-line" "Alt+Backspace again undoes the button's replacement"
xdotool key --delay 20 alt+shift+BackSpace
expect_text 1001 "Text" "Alt+Shift+Backspace redoes it"
expect_text 1000 "Text" "the single-line control keeps its text"

# Esc ends the dialog and the program.
xdotool key --delay 20 Escape
wine "$probe" gone || fail "the dialog is still open after Esc"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2> /dev/null || break
    sleep 0.05
done
kill -0 "$app_pid" 2> /dev/null && fail "PalimpApp still runs after Esc"
wait "$app_pid" || fail "PalimpApp ended with status $?"
app_pid=""
echo "ok: Esc ends the program"
echo "session: all steps passed"
