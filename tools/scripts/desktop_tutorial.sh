#!/usr/bin/env bash
# Plays the first run of the real game in its window with the keys and the mouse: the intro, then the
# whole tutorial course, to the menu. It drives an X display (DISPLAY, or :99 where it starts a virtual
# one when none answers) through xdotool and writes a screenshot of each stretch to the shots folder,
# to be looked at.
#
#   tools/scripts/desktop_tutorial.sh [BUILD_DIR] [SHOTS_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
shots=${2:-$build/desktop-shots}
export DISPLAY=${DISPLAY:-:99}

if ! xdpyinfo >/dev/null 2>&1 && ! xdotool getmouselocation >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1600x900x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
fi

profile=$(mktemp -d)
mkdir -p "$shots"
"$build/hubbub" --profile "$profile" >"$shots/game.log" 2>&1 &
game=$!
cleanup() {
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$profile"
}
trap cleanup EXIT

window=$(xdotool search --sync --name '^Hubbub$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')

shot() { import -window "$window" "$shots/$1.png"; }
# Holds keys down together for S seconds: hold S KEY...
hold() {
    local s=$1
    shift
    xdotool keydown --window "$window" "$@"
    sleep "$s"
    xdotool keyup --window "$window" "$@"
}
tap() { hold 0.15 "$1"; }
# A point of the window given as fractions of its size.
at() { xdotool mousemove --window "$window" "$(awk "BEGIN {print int($1 * $width)}")" "$(awk "BEGIN {print int($2 * $height)}")"; }
click() { xdotool click --window "$window" 1; }
# Turns the view by moving the captured mouse DX, DY in STEPS small moves.
turn() {
    local dx=$1 dy=$2 steps=$3
    for _ in $(seq "$steps"); do
        xdotool mousemove_relative -- "$dx" "$dy"
        sleep 0.02
    done
}

sleep 14  # the intro: three lines and the title
shot 01-tutorial
# Look around: a click on the right half captures the mouse, which then turns the view and back,
# before the sensitivity panel comes up five seconds into the tutorial.
at 0.75 0.5
click
sleep 0.3
turn 24 0 10
shot 02-looked
turn -24 0 10
sleep 5
shot 03-sensitivity
# The panel has let go of the pointer for its button.
at 0.5 0.605
click
sleep 0.5
at 0.75 0.5
click  # captured again
sleep 0.5
shot 04-move

hold 2.4 w        # to the first hurdle
shot 05-hurdle
tap space
hold 0.9 w
tap space
hold 1.5 w        # over both, to the beam
shot 06-beam
tap c
hold 3 w          # crouched under it
tap c
hold 2.6 w        # up the ladder
shot 07-deck
hold 2.6 w        # down the ramp
shot 08-runway
# Sprint, and crouch while still sprinting: a slide under the bar.
xdotool keydown --window "$window" shift w
sleep 1
tap c
sleep 0.2
xdotool keyup --window "$window" shift w
sleep 1
hold 1.6 w        # to the rifle stand
shot 09-rifle
click             # fire at the middle target
sleep 0.5
shot 10-fired
hold 2 w          # through the finish arch
shot 11-finish
tap Escape        # frees the pointer
sleep 4
shot 12-menu
echo "screenshots in $shots"
