#!/usr/bin/env bash
# The real server program and two real game programs over sockets, on a virtual X display: both
# games leave the tutorial, sign up and answer the first-run questions; anna creates a Deathmatch room
# with a password, boris finds it in the room browser and joins it, and each game and the server count
# the two of them in that room. Then boris leaves through the in-match menu and anna's game sees him
# go. Every step waits for what the games log, save or show and is repeated until that holds, and
# the whole test is bounded. Pictures of both windows in the match go to
# BUILD_DIR/shots/desktop_two_games.
#
#   tests/desktop/two_games.sh BUILD_DIR
# Exits 77 (skipped) when no virtual display can be had.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/scripts/common.sh"
build=$(cd "${1:?usage: two_games.sh BUILD_DIR}" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null ||
    { echo "no Xvfb, xdotool or import"; exit 77; }
shots=$build/shots/desktop_two_games
mkdir -p "$shots"

hb_work=$(mktemp -d)
cleanup() {
    local status=$?
    hb_stop_all
    if [ "$status" -ne 0 ]; then
        for log in "$hb_work"/*.log; do
            echo "== $(basename "$log")"
            grep -v '^\[info\] hubbub: [-0-9K]' "$log" | tail -25
        done
    fi
    rm -rf "$hb_work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
say() { echo "[${SECONDS} s] $*"; }
both_shots() {
    hb_shot "$anna" "$shots/$1-anna.png"
    hb_shot "$boris" "$shots/$1-boris.png"
}

hb_display
hb_server "$build"
hb_game "$build" anna 0
hb_game "$build" boris 1300
say "the games are open"
hb_first_run anna boris
say "both are online and answered the first-run questions"
hb_create_room anna yard-42
say "anna is in room $hb_room"
hb_join_room boris yard-42

# The same room, with two players in it as each game and the server count them.
hb_until 10 "boris's game counts two players" \
    hb_logged boris "room service: in room $hb_room as player 2, 2 in the room"
hb_until 30 "anna's game sees boris come in" \
    hb_logged anna "room service: boris came in as player 2, 2 in the room"
hb_until 30 "the server counts two players" \
    hb_logged server "rooms: boris came into room $hb_room as player 2 (2 of "
say "both are in the match"
sleep 3  # the loading cover fades out
both_shots match
sleep 7
both_shots match-later

# Boris leaves through the in-match menu; anna's game and the server see him go.
hb_step 60 "boris opened the in-match menu" "hb_match_menu boris" hb_click "$boris" 0.956 0.072
hb_step 30 "boris left the match" "hb_logged boris 'room service: out of room $hb_room (left)'" \
    hb_click "$boris" 0.5 0.81
hb_until 30 "the server saw boris leave" hb_logged server "rooms: boris is out of room $hb_room (left), 1 of "
hb_until 30 "anna's game saw boris leave" hb_logged anna "room service: boris left, 1 in the room"
say "both games met in room $hb_room, and anna saw boris leave"
