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
