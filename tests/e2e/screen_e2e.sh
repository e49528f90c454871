#!/usr/bin/env bash
# End to end on a real screen of a given size: PalimpApp (SDL2 under Xvfb) opens centred
# on the screen, as the program's state file and the X server both show; Alt+Space opens
# the system menu below the caption, and its Move moves the window with the arrow keys;
# Alt alone, then Down, opens it too.
#
# Usage: screen_e2e.sh PATH/TO/PalimpApp WIDTHxHEIGHT
set -euo pipefail

app=${1:?usage: $0 PATH/TO/PalimpApp WIDTHxHEIGHT}
size=${2:?usage: $0 PATH/TO/PalimpApp WIDTHxHEIGHT}
screen_w=${size%x*}
screen_h=${size#*x}
label="$size"
source "$(dirname "$0")/common.sh"

start_xvfb "$size"
start_app "$app"

dialog_line() { grep -P "^window\t#32770\t0\t" "$state" 2> /dev/null | head -1; }

win=""
for _ in $(seq 100); do
    win=$(xdotool search --name '^PalimpApp$' 2> /dev/null | head -1 || true)
    [ -n "$win" ] && [ -n "$(dialog_line)" ] && break
    kill -0 "$app_pid" 2> /dev/null || fail "PalimpApp ended at start"
    sleep 0.05
done
[ -n "$win" ] || fail "no window titled PalimpApp"

# The dialog's frame is centred on the screen (no panels under Xvfb: the work area is the
# whole screen).
IFS=, read -r l t r b <<< "$(dialog_line | cut -f4)"
want_l=$(((screen_w - (r - l)) / 2))
want_t=$(((screen_h - (b - t)) / 2))
[ "$l" -eq "$want_l" ] && [ "$t" -eq "$want_t" ] ||
    fail "the dialog is at $l,$t, not centred at $want_l,$want_t"
echo "ok: the dialog is centred at $l,$t"

# The real window shows the client area where the program placed it.
IFS=, read -r cl ct cr cb <<< "$(dialog_line | cut -f5)"
for _ in $(seq 100); do  # the X server may place the window a moment after it appears
    geometry=$(xdotool getwindowgeometry --shell "$win")
    real_x=$(sed -n 's/^X=//p' <<< "$geometry")
    real_y=$(sed -n 's/^Y=//p' <<< "$geometry")
    [ "$real_x" -eq "$cl" ] && [ "$real_y" -eq "$ct" ] && break
    sleep 0.05
done
[ "$real_x" -eq "$cl" ] && [ "$real_y" -eq "$ct" ] ||
    fail "the real window is at $real_x,$real_y, the client area at $cl,$ct"
echo "ok: the real window is at the client area's place"

# Alt+Space opens the system menu below the caption, at the window's left edge.
texts_before=$(grep -P "^window\tEdit\t" "$state" | cut -f3,6)
xdotool windowfocus --sync "$win"
xdotool key --delay 30 alt+space
menu=""
for _ in $(seq 100); do
    menu=$(grep -P "^window\t#32768\t" "$state" 2> /dev/null | head -1 || true)
    [ -n "$menu" ] && break
    sleep 0.05
done
[ -n "$menu" ] || fail "Alt+Space opened no menu"
IFS=, read -r ml mt _ _ <<< "$(cut -f4 <<< "$menu")"
[ "$ml" -eq "$l" ] && [ "$mt" -eq "$ct" ] ||
    fail "the system menu opened at $ml,$mt, not below the caption at $l,$ct"
grep -qP "^item\t[0-9]+\t[^\t]*\t&Move" "$state" || fail "the system menu has no Move"
echo "ok: Alt+Space opens the system menu below the caption"

# Move, then the arrows and Enter: the window and its real window move by 16, 8. Each key
# waits for the one before it to show, as a person's would.
xdotool key --delay 30 m
for _ in $(seq 100); do
    grep -qP "^window\t#32768\t" "$state" 2> /dev/null || break
    sleep 0.05
done
# Presses a key and waits for the dialog's window rectangle to start at $2,$3.
press_and_wait_until_at() {
    local key=$1 x=$2 y=$3 nl nt
    xdotool key "$key"
    for _ in $(seq 100); do
        IFS=, read -r nl nt _ _ <<< "$(dialog_line | cut -f4)"
        [ "$nl" -eq "$x" ] && [ "$nt" -eq "$y" ] && return 0
        sleep 0.05
    done
    fail "$key during Move left the dialog at $nl,$nt, not at $x,$y"
}
press_and_wait_until_at Right $((l + 8)) "$t"
press_and_wait_until_at Right $((l + 16)) "$t"
press_and_wait_until_at Down $((l + 16)) $((t + 8))
xdotool key Return
for _ in $(seq 50); do
    geometry=$(xdotool getwindowgeometry --shell "$win")
    [ "$(sed -n 's/^X=//p' <<< "$geometry")" -eq $((real_x + 16)) ] &&
        [ "$(sed -n 's/^Y=//p' <<< "$geometry")" -eq $((real_y + 8)) ] && break
    sleep 0.05
done
[ "$(sed -n 's/^X=//p' <<< "$geometry")" -eq $((real_x + 16)) ] &&
    [ "$(sed -n 's/^Y=//p' <<< "$geometry")" -eq $((real_y + 8)) ] ||
    fail "the real window did not follow the move: $(tr '\n' ' ' <<< "$geometry")"
[ "$(grep -P "^window\tEdit\t" "$state" | cut -f3,6)" = "$texts_before" ] ||
    fail "keys of the move reached the edit controls"
echo "ok: Move with the arrows and Enter moves the window, no key reaches the edits"

# Alt pressed and released alone, then Down: the system menu opens; Esc closes it.
xdotool key --delay 30 alt
xdotool key --delay 30 Down
opened=""
for _ in $(seq 100); do
    grep -qP "^window\t#32768\t" "$state" 2> /dev/null && { opened=1; break; }
    sleep 0.05
done
[ -n "$opened" ] || fail "Alt alone, then Down, opened no menu"
xdotool key --delay 30 Escape
for _ in $(seq 100); do
    grep -qP "^window\t#32768\t" "$state" 2> /dev/null || { opened=""; break; }
    sleep 0.05
done
[ -z "$opened" ] || fail "Esc left the system menu open"
[ "$(grep -P "^window\tEdit\t" "$state" | cut -f3,6)" = "$texts_before" ] ||
    fail "keys of the menu reached the edit controls"
echo "ok: Alt alone, then Down, opens the system menu"

kill "$app_pid" 2> /dev/null || true
wait "$app_pid" 2> /dev/null || true
app_pid=""
echo "screen e2e ($size): passed"
