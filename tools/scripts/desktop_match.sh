#!/usr/bin/env bash
# Two real game windows on one server, driven with the keys and the mouse: both register, one creates
# a room with a password, the other finds it in the room browser and joins, both walk about, and the
# host turns round firing a burst at each step. It drives an X display (DISPLAY, or :98
# where it starts a virtual one wide enough for both windows side by side) through xdotool and writes
# a screenshot of each stretch, of each window, to the shots folder, to be looked at.
#
#   tools/scripts/desktop_match.sh [BUILD_DIR] [SHOTS_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
shots=${2:-$build/desktop-match-shots}
export DISPLAY=${DISPLAY:-:98}

if ! xdpyinfo >/dev/null 2>&1 && ! xdotool getmouselocation >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 2600x800x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
fi

work=$(mktemp -d)
mkdir -p "$shots" "$work/server" "$work/anna" "$work/boris"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A server of its own on free ports.
"$build/hubbub-server" --data "$work/server" --content "$root/data/server" --port 0 --room-port 0 --chat-port 0 \
    --port-file "$work/ports" >"$shots/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do [ -s "$work/ports" ] && break; sleep 0.1; done
[ -s "$work/ports" ] || { echo "the server did not start; see $shots/server.log" >&2; exit 1; }
server="127.0.0.1:$(sed -n 1p "$work/ports")"

start_window() {  # NAME X: a window at X, its id in the variable NAME
    local name=$1 x=$2
    "$build/hubbub" --profile "$work/$name" --server "$server" >"$shots/$name.log" 2>&1 &
    pids+=($!)
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --pid "${pids[-1]}" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    xdotool windowmove --sync "$id" "$x" 0
    printf -v "$name" '%s' "$id"
}
start_window anna 0
start_window boris 1300

read -r width height < <(xdotool getwindowgeometry "$anna" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowactivate "$1"; }
# What the screen shows where window W is (a GL window's own contents may not be readable).
shot() {
    local x y
    read -r x y < <(xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}')
    import -window root -crop "${width}x${height}+$x+$y" +repage "$shots/$2.png"
}
both() { shot "$anna" "$1-anna"; shot "$boris" "$1-boris"; }
# A point of window W given as fractions of its size, then a click there.
click() {
    local w=$1
    focus "$w"
    xdotool mousemove --window "$w" "$(awk "BEGIN {print int($2 * $width)}")" "$(awk "BEGIN {print int($3 * $height)}")"
    sleep 0.1
    xdotool click --window "$w" 1
    sleep 0.4
}
type_text() { focus "$1"; xdotool type --window "$1" --delay 40 "$2"; sleep 0.2; }
hold() {  # W S KEY...
    local w=$1 s=$2
    shift 2
    focus "$w"
    xdotool keydown --window "$w" "$@"
    sleep "$s"
    xdotool keyup --window "$w" "$@"
}
turn() {  # W DX DY STEPS: the captured mouse turns the view
    local w=$1 dx=$2 dy=$3 steps=$4
    focus "$w"
    for _ in $(seq "$steps"); do
        xdotool mousemove_relative -- "$dx" "$dy"
        sleep 0.02
    done
}

sleep 16  # the intro in both windows
both 01-first-start
# The first run goes on into the tutorial; both skip it for the menu.
click "$anna" 0.927 0.075
click "$boris" 0.927 0.075
sleep 6
both 02-register
register() {  # W NAME
    click "$1" 0.5 0.313
    type_text "$1" "$2"
    click "$1" 0.5 0.424
    type_text "$1" "$2@example.org"
    click "$1" 0.5 0.531
    type_text "$1" "secret-$2-42"
    click "$1" 0.5 0.646
}
register "$anna" anna
register "$boris" boris
sleep 5
both 03-parental-lock
click "$anna" 0.5 0.582       # no PIN for now
click "$boris" 0.5 0.582
sleep 2
both 04-adverts-question
click "$anna" 0.5 0.625       # adverts not chosen by interests
click "$boris" 0.5 0.625
sleep 2
both 04-games
click "$anna" 0.427 0.4       # the Deathmatch tile
sleep 2
shot "$anna" 05-advert-anna
sleep 4                       # the house advert of the first room list counts down, then closes
click "$anna" 0.881 0.911
sleep 1
click "$anna" 0.871 0.914     # a new room
sleep 1.5
click "$anna" 0.81 0.757      # with a password
type_text "$anna" "yard-42"
shot "$anna" 05-create-anna
click "$anna" 0.81 0.858
sleep 8
click "$boris" 0.427 0.4
sleep 6
click "$boris" 0.881 0.911
sleep 2
shot "$boris" 05-browser-boris
click "$boris" 0.871 0.804    # join the room in the list
sleep 1.5
click "$boris" 0.5 0.382      # its password
type_text "$boris" "yard-42"
shot "$boris" 06-password-boris
click "$boris" 0.5 0.497
sleep 10
both 07-round

# Both take the mouse; boris walks and turns while anna watches, three pictures 0.3 s apart.
click "$anna" 0.75 0.4
click "$boris" 0.75 0.4
focus "$boris"
xdotool keydown --window "$boris" w
for i in 1 2 3; do
    turn "$boris" 8 0 5
    both "08-moving-$i"
done
xdotool keyup --window "$boris" w
# Anna turns round in eight steps, firing a burst at each: wherever boris stands in the open, one
# of them finds him. The pictures show the feed and the kill popup.
for i in $(seq 8); do
    turn "$anna" 20 0 20
    focus "$anna"
    xdotool mousedown 1
    sleep 1
    xdotool mouseup 1
    both "09-sweep-$i"
done
echo "screenshots in $shots"
