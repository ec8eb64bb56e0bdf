#!/usr/bin/env bash
# The real server program and two real game programs over sockets, on a virtual X display: both
# games leave the tutorial, sign up and reach the menu online. The games are driven with the mouse
# and the keyboard (xdotool); every step waits for what the games write to their logs and is
# repeated until it shows, and the whole test is bounded.
#
#   tests/desktop/two_games.sh BUILD_DIR
# Exits 77 (skipped) when no virtual display can be had.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: two_games.sh BUILD_DIR}" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
    local status=$?
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
        for log in "$work"/*.log; do
            echo "== $(basename "$log")"
            grep -v '^\[info\] hubbub: [-0-9K]' "$log" | tail -25
        done
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it holds.
until_holds() {
    local seconds=$1 what=$2
    shift 2
    local end=$((SECONDS + seconds))
    while ! "$@" >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$end" ]; then
            echo "FAILED: $what, after $seconds s" >&2
            exit 1
        fi
        sleep 0.1
    done
}
logged() { grep -qF -- "$2" "$work/$1.log"; }

# A display of our own: the X server names it once it is ready.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2600x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
until_holds 20 "the virtual display started" test -s "$work/display"
export DISPLAY=":$(head -1 "$work/display")"
unset SDL_VIDEODRIVER  # real windows on the virtual display
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

mkdir -p "$work/server" "$work/anna" "$work/boris"
"$build/hubbub-server" --data "$work/server" --content "$root/data/server" --port 0 --room-port 0 \
    --chat-port 0 --port-file "$work/ports" >"$work/server.log" 2>&1 &
pids+=($!)
until_holds 30 "the server wrote its ports" test -s "$work/ports"
server="127.0.0.1:$(sed -n 1p "$work/ports")"

start_game() {  # NAME X: a game window at X, its window id in the variable NAME
    local name=$1 x=$2 id=
    "$build/hubbub" --profile "$work/$name" --server "$server" >"$work/$name.log" 2>&1 &
    pids+=($!)
    local pid=${pids[-1]}
    until_holds 30 "$name's window opened" xdotool search --onlyvisible --pid "$pid"
    id=$(xdotool search --onlyvisible --pid "$pid" | head -1)
    xdotool windowmove --sync "$id" "$x" 0
    printf -v "$name" '%s' "$id"
}
start_game anna 0
start_game boris 1300
read -r width height < <(xdotool getwindowgeometry "$anna" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')

# A click at a point of window W given as fractions of its size.
click() {
    local w=$1
    xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowactivate --sync "$w"
    xdotool mousemove --window "$w" "$(awk "BEGIN {print int($2 * $width)}")" \
        "$(awk "BEGIN {print int($3 * $height)}")" click 1
    sleep 0.3  # the touch is taken in the game's next frames
}
# Replaces the text of the focused field.
type_text() {
    xdotool key --window "$1" --delay 10 --repeat 40 BackSpace
    xdotool type --window "$1" --delay 40 "$2"
    sleep 0.2
}
# Repeats a step until the game's log shows that it worked: a touch may come while the screen
# before is still fading out.
step() {  # NAME SECONDS "LOG TEXT" WHAT COMMAND...
    local name=$1 seconds=$2 text=$3 what=$4
    shift 4
    local end=$((SECONDS + seconds))
    while ! logged "$name" "$text"; do
        if [ "$SECONDS" -ge "$end" ]; then
            echo "FAILED: $name: $what, after $seconds s" >&2
            exit 1
        fi
        "$@"
        for _ in $(seq 30); do logged "$name" "$text" && break; sleep 0.1; done
    done
}

skip_tutorial() { click "${!1}" 0.927 0.075; }
register() {
    local w=${!1}
    click "$w" 0.5 0.313
    type_text "$w" "$1"
    click "$w" 0.5 0.424
    type_text "$w" "$1@example.org"
    click "$w" 0.5 0.531
    type_text "$w" "secret-$1-42"
    click "$w" 0.5 0.646
}
for name in anna boris; do
    until_holds 60 "$name's first run reached the tutorial" logged "$name" "scene Tutorial is open"
    step "$name" 60 "scene Launcher is open" "leave the tutorial for the menu" skip_tutorial "$name"
done
for name in anna boris; do
    step "$name" 90 "online: $name is online" "sign up and go online" register "$name"
    # The first login asks about the parental lock: not now. Then the menu is there.
    until_holds 30 "$name's account reached the menu" logged "$name" "Set acccount info"
    click "${!name}" 0.5 0.582
done
echo "both games are online in the menu"
