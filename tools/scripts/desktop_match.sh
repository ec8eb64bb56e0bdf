#!/usr/bin/env bash
# Two real game windows on one server, driven with the keys and the mouse: both register, one creates
# a room with a password, the other finds it in the room browser and joins, both walk about, and the
# host turns round firing a burst at each step. It drives the X display in DISPLAY, or a virtual one
# of its own wide enough for both windows side by side, through xdotool, and writes a screenshot of
# each stretch, of each window, to the shots folder, to be looked at, with the programs' logs.
#
#   tools/scripts/desktop_match.sh [BUILD_DIR] [SHOTS_DIR]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(cd "${1:-$HB_ROOT/build}" && pwd)
shots=${2:-$build/desktop-match-shots}
mkdir -p "$shots"

hb_work=$(mktemp -d)
cleanup() {
    hb_stop_all
    cp "$hb_work"/*.log "$shots/" 2>/dev/null || true
    rm -rf "$hb_work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

if [ -n "${DISPLAY:-}" ] && xdotool getmouselocation >/dev/null 2>&1; then
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
else
    hb_display
fi
hb_server "$build"
hb_game "$build" anna 0
hb_game "$build" boris 1300
both() { hb_shot "$anna" "$shots/$1-anna.png"; hb_shot "$boris" "$shots/$1-boris.png"; }

sleep 2
both 01-intro
hb_first_run anna boris
both 02-games
hb_create_room anna yard-42
hb_join_room boris yard-42
sleep 3
both 03-round

turn() {  # W DX DY STEPS: the captured mouse turns the view
    local w=$1 dx=$2 dy=$3 steps=$4
    hb_focus "$w"
    for _ in $(seq "$steps"); do
        hb_xdo mousemove_relative -- "$dx" "$dy"
        sleep 0.02
    done
}

# Both take the mouse; boris walks and turns while anna watches, three pictures 0.3 s apart.
hb_click "$anna" 0.75 0.4
hb_click "$boris" 0.75 0.4
hb_focus "$boris"
hb_xdo keydown --window "$boris" w
for i in 1 2 3; do
    turn "$boris" 8 0 5
    both "04-moving-$i"
done
hb_xdo keyup --window "$boris" w
# Anna turns round in eight steps, firing a burst at each: wherever boris stands in the open, one
# of them may find him. The pictures show the feed and the kill popup.
for i in $(seq 8); do
    turn "$anna" 20 0 20
    hb_focus "$anna"
    hb_xdo mousedown 1
    sleep 1
    hb_xdo mouseup 1
    both "05-sweep-$i"
done
echo "screenshots and logs in $shots"
