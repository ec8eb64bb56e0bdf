# Shared by ./play and ./check: install what is missing from tools/packages.txt, then build.
set -euo pipefail
HB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

hb_install_packages() {
    local wanted missing=()
    wanted=$(grep -vE '^\s*(#|$)' "$HB_ROOT/tools/packages.txt")
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# hb_build DIR [cmake options...]
hb_build() {
    local dir=$1; shift
    local jobs=${HB_JOBS:-$(nproc)}
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$HB_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${HB_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$jobs"
}

# --- The real programs on a virtual X display (tests/desktop/ and tools/scripts/desktop_match.sh) ---
# The server and the games run with their logs and profiles in hb_work; each game's window id is in
# the variable named after its player. The games are driven with the mouse and the keyboard through
# xdotool, and every step is repeated until what the games log, save or show says that it worked.
# Everything started here is stopped by hb_stop_all, which the caller's EXIT trap runs; every xdotool
# call is bounded, since one that waits for a window can wait for ever.

hb_work=
hb_pids=()
hb_display_pid=

# hb_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it holds.
hb_until() {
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

# hb_step SECONDS WHAT CHECK ACTION...: repeats ACTION until the command line CHECK holds, giving it
# three seconds each time: a touch may come while the screen before is still fading in or out.
hb_step() {
    local seconds=$1 what=$2 check=$3
    shift 3
    local end=$((SECONDS + seconds))
    while ! eval "$check" >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$end" ]; then
            echo "FAILED: $what, after $seconds s" >&2
            exit 1
        fi
        "$@"
        for _ in $(seq 30); do eval "$check" >/dev/null 2>&1 && break; sleep 0.1; done
    done
}

hb_alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

# Asks each process to stop, waits up to ten seconds for all of them, then kills what is left.
hb_stop() {
    local p
    for p in "$@"; do kill "$p" 2>/dev/null || true; done
    for _ in $(seq 100); do
        local left=0
        for p in "$@"; do hb_alive "$p" && left=1; done
        [ "$left" -eq 0 ] && break
        sleep 0.1
    done
    for p in "$@"; do
        kill -9 "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
}

# The games and the server first, the display they draw on last.
hb_stop_all() {
    ((${#hb_pids[@]})) && hb_stop "${hb_pids[@]}"
    hb_pids=()
    [ -n "$hb_display_pid" ] && hb_stop "$hb_display_pid"
    hb_display_pid=
}

hb_xdo() { timeout 20 xdotool "$@"; }

# A display of our own, wide enough for two windows side by side; the X server names it once it is
# ready.
hb_display() {
    exec 3>"$hb_work/display"
    Xvfb -displayfd 3 -screen 0 2600x800x24 -nolisten tcp >"$hb_work/xvfb.log" 2>&1 &
    hb_display_pid=$!
    exec 3>&-
    hb_until 20 "the virtual display started" test -s "$hb_work/display"
    export DISPLAY=":$(head -1 "$hb_work/display")"
    unset SDL_VIDEODRIVER  # real windows on the display
    export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
}

# hb_server BUILD: the server program on free ports, its address in hb_server.
hb_server() {
    mkdir -p "$hb_work/server"
    "$1/hubbub-server" --data "$hb_work/server" --content "$HB_ROOT/data/server" --port 0 --room-port 0 \
        --chat-port 0 --port-file "$hb_work/ports" >"$hb_work/server.log" 2>&1 &
    hb_pids+=($!)
    hb_until 30 "the server wrote its ports" test -s "$hb_work/ports"
    hb_server="127.0.0.1:$(sed -n 1p "$hb_work/ports")"
}

# hb_game BUILD NAME X: a game window at X with a profile of its own; hb_width and hb_height are the
# window's size.
hb_game() {
    local name=$2 id=
    mkdir -p "$hb_work/$name"
    "$1/hubbub" --profile "$hb_work/$name" --server "$hb_server" >"$hb_work/$name.log" 2>&1 &
    hb_pids+=($!)
    local pid=${hb_pids[-1]}
    hb_until 30 "$name's window opened" hb_xdo search --onlyvisible --pid "$pid"
    id=$(hb_xdo search --onlyvisible --pid "$pid" | head -1)
    hb_xdo windowmove --sync "$id" "$3" 0
    printf -v "$name" '%s' "$id"
    read -r hb_width hb_height < <(hb_xdo getwindowgeometry "$id" |
        awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')
}

hb_focus() { hb_xdo windowfocus --sync "$1" 2>/dev/null || hb_xdo windowactivate --sync "$1"; }

hb_position() { hb_xdo getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}'; }
hb_x() { awk "BEGIN {print int($1 * $hb_width)}"; }
hb_y() { awk "BEGIN {print int($1 * $hb_height)}"; }

# hb_click W FX FY: a click at a point of window W given as fractions of its size.
hb_click() {
    hb_focus "$1"
    hb_xdo mousemove --window "$1" "$(hb_x "$2")" "$(hb_y "$3")" click 1
    sleep 0.3  # the touch is taken in the game's next frames
}

# hb_type W TEXT: replaces the text of the focused field.
hb_type() {
    hb_xdo key --window "$1" --delay 10 --repeat 40 BackSpace
    hb_xdo type --window "$1" --delay 40 "$2"
    sleep 0.2
}

# hb_shot W FILE: what the screen shows where window W is (a GL window's own pixels may not be readable).
hb_shot() {
    local x y
    read -r x y < <(hb_position "$1")
    import -window root -crop "${hb_width}x${hb_height}+$x+$y" +repage "$2"
}

# hb_shows W FX FY #RRGGBB: the screen has that colour at a point of window W.
hb_shows() {
    local x y
    read -r x y < <(hb_position "$1")
    [ "$(import -window root -crop "1x1+$((x + $(hb_x "$2")))+$((y + $(hb_y "$3")))" -depth 8 txt:- |
        awk 'NR == 2 {print $3}')" = "$4" ]
}

# hb_logged NAME TEXT: the log of NAME (a player or the server) has a line with TEXT.
hb_logged() { grep -qF -- "$2" "$hb_work/$1.log"; }

# hb_stored NAME KEY VALUE: the game's saved data for player NAME holds KEY with VALUE (as JSON).
hb_stored() {
    python3 - "$hb_work/$1/store.json" "$2" "$3" <<'PY'
import json, sys
try:
    entries = json.load(open(sys.argv[1]))["entries"]
except (OSError, ValueError, KeyError):
    sys.exit(1)
value = next(iter(entries.get(sys.argv[2], {}).values()), None)
sys.exit(0 if value == json.loads(sys.argv[3]) else 1)
PY
}

# The theme's colours where the menu's screens differ: the blue of the house advert's panel, of the
# Deathmatch panel's picture, of the new room's create button and of the password prompt's join
# button; the advert's close button once it may be closed; the room browser's chosen row; the red
# leave button of the in-match menu.
hb_blue='#2E8FFF'
hb_advert() { hb_shows "${!1}" 0.3 0.2 "$hb_blue"; }
hb_advert_closable() { hb_shows "${!1}" 0.881 0.911 '#1F2436'; }
hb_game_panel() { ! hb_advert "$1" && hb_shows "${!1}" 0.13 0.31 "$hb_blue"; }
hb_create_panel() { hb_shows "${!1}" 0.7 0.858 "$hb_blue"; }
hb_row_chosen() { hb_shows "${!1}" 0.6 0.31 "$hb_blue"; }
hb_password_prompt() { hb_shows "${!1}" 0.4 0.611 "$hb_blue"; }
hb_match_menu() { hb_shows "${!1}" 0.45 0.81 '#FF5D5D'; }

hb_sign_up() {
    local w=${!1}
    hb_click "$w" 0.5 0.313
    hb_type "$w" "$1"
    hb_click "$w" 0.5 0.424
    hb_type "$w" "$1@example.org"
    hb_click "$w" 0.5 0.531
    hb_type "$w" "secret-$1-42"
    hb_click "$w" 0.5 0.646
}

# hb_first_run NAME...: each game leaves the tutorial for the menu, signs up, goes online and says no
# to the first login's questions (a parental lock, adverts chosen by interests), which the game keeps
# in the account's saved data.
hb_first_run() {
    local name
    for name in "$@"; do
        hb_until 60 "$name's first run reached the tutorial" hb_logged "$name" "scene Tutorial is open"
        hb_step 60 "$name left the tutorial for the menu" "hb_logged $name 'scene Launcher is open'" \
            hb_click "${!name}" 0.927 0.075
    done
    for name in "$@"; do
        hb_step 90 "$name signed up and went online" "hb_logged $name 'online: $name is online'" \
            hb_sign_up "$name"
        hb_until 30 "$name's account reached the menu" hb_logged "$name" "Set acccount info"
    done
    for name in "$@"; do
        hb_step 30 "$name said not now to the parental lock" "hb_stored $name ${name}ParentControlShown true" \
            hb_click "${!name}" 0.5 0.655
        hb_step 30 "$name said no to adverts by interests" "hb_stored $name ${name}AdContest false" \
            hb_click "${!name}" 0.5 0.717
    done
}

# The Deathmatch tile opens its panel with the room list; the first list may come with a house
# advert, closed once its count is over.
hb_close_advert() { if hb_advert_closable "$1"; then hb_click "${!1}" 0.881 0.911; else sleep 0.5; fi; }
hb_open_deathmatch() {
    hb_step 60 "$1 opened the Deathmatch panel" "hb_advert $1 || hb_game_panel $1" hb_click "${!1}" 0.427 0.4
    hb_step 60 "$1 closed the advert" "hb_game_panel $1" hb_close_advert "$1"
}

# hb_create_room NAME PASSWORD: a Deathmatch room in the yard; its name in hb_room once the server
# made it and the game is in it.
hb_create_room() {
    local w=${!1}
    hb_open_deathmatch "$1"
    hb_step 30 "$1 opened the new room's panel" "hb_create_panel $1" hb_click "$w" 0.871 0.914
    hb_click "$w" 0.81 0.757
    hb_type "$w" "$2"
    hb_step 60 "$1 created a room" "hb_logged server 'rooms: $1 made room '" hb_click "$w" 0.81 0.858
    hb_room=$(sed -n "s/.*rooms: $1 made room //p" "$hb_work/server.log" | head -1)
    hb_until 90 "$1's game went into room $hb_room" hb_logged "$1" "room service: in room $hb_room as player "
    hb_until 90 "$1's map opened" hb_logged "$1" "scene Yard is open"
}

# hb_join_room NAME PASSWORD: joins room hb_room from the room browser, where it is the only one.
hb_join_room() {
    local w=${!1}
    hb_open_deathmatch "$1"
    # The list chooses its first room; the refresh button asks again while it is not there.
    hb_step 60 "$1's room browser lists the room" "hb_row_chosen $1" hb_click "$w" 0.71 0.22
    hb_step 30 "$1 was asked for the room's password" "hb_password_prompt $1" hb_click "$w" 0.871 0.804
    hb_click "$w" 0.5 0.496
    hb_type "$w" "$2"
    hb_step 60 "$1 joined room $hb_room" "hb_logged $1 'room service: in room $hb_room as player '" \
        hb_click "$w" 0.5 0.611
    hb_until 90 "$1's map opened" hb_logged "$1" "scene Yard is open"
}
