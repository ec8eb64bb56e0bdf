#!/bin/sh
# Pictures of every menu screen at 4:3 and 20:9 in English, Russian and Turkish:
#   tools/scripts/menu_screens.sh BUILD_DIR SHOTS_DIR
# Russian is the system language; Turkish is chosen in the settings, as a player would.
set -e
build=${1:-build}
shots=${2:-shots}
script=$(dirname "$0")/menu_screens.play
turkish=$(mktemp)
russian=$(mktemp)
trap 'rm -f "$turkish" "$russian"' EXIT
sed -e '/# consent/d' -e 's/^anna tap "CLOSE"/anna tap "ЗАКРЫТЬ"/' "$script" >"$russian"
sed -e 's/^# (Turkish is chosen here.*/anna tap OpenSettingsPopup\nanna tap SetLanguage\nanna tap "Türkçe"\nanna tap CloseSettingsPopup/' -e 's/^anna tap "CLOSE"/anna tap "KAPAT"/' "$script" >"$turkish"
for size in 1024x768 2400x1080; do
    "$build/hubbub-playtest" "$script" --size "$size" --shots "$shots/en-$size"
    "$build/hubbub-playtest" "$russian" --size "$size" --language ru --shots "$shots/ru-$size"
    "$build/hubbub-playtest" "$turkish" --size "$size" --shots "$shots/tr-$size"
done
