#!/usr/bin/env python3
"""Fails when an #include points up the layers. Each folder may include itself and the folders below it."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# Each entry lists what a folder may include besides itself.
ENGINE_BASE = ["engine/core"]
ALLOWED = {
    "engine/core": [],
    "engine/scene": ["engine/core"],
    "engine/physics": ["engine/core", "engine/scene"],
    "engine/render": ["engine/core", "engine/scene"],
    "engine/animation": ["engine/core", "engine/scene"],
    "engine/audio": ["engine/core", "engine/scene"],
    "engine/input": ["engine/core", "engine/scene"],
    "engine/device": ["engine/core", "engine/scene"],
    "engine/ui": ["engine/core", "engine/scene", "engine/render", "engine/input", "engine/audio", "engine/device"],
    "engine/app": ["engine"],
    "protocol": ["engine/core"],
    "online": ["engine", "protocol"],
    "server": ["engine/core", "protocol"],
    "game/foundation": ["engine", "protocol", "online"],
    "game/player": ["engine", "protocol", "online", "game/foundation"],
    "game/services": ["engine", "protocol", "online", "game/foundation"],
    "game/weapons": ["engine", "protocol", "online", "game/foundation", "game/player", "game/services"],
    "game/match": ["engine", "protocol", "online", "game/foundation", "game/player", "game/services",
                   "game/weapons"],
    "game/session": ["engine", "protocol", "online", "game/foundation", "game/player", "game/services",
                     "game/weapons", "game/match"],
    "game/menu": ["engine", "protocol", "online", "game/foundation", "game/player", "game/services",
                  "game/weapons", "game/match", "game/session"],
    "game": ["engine", "protocol", "online", "game"],
    "apps": ["engine", "protocol", "online", "server", "game"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(rel: str) -> str:
    best = ""
    for key in ALLOWED:
        if (rel == key or rel.startswith(key + "/")) and len(key) > len(best):
            best = key
    return best


def main() -> int:
    bad = []
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(ROOT / "src").as_posix()
        own = layer_of(rel)
        if not own:
            continue
        allowed = [own] + ALLOWED[own]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if "/" not in target:
                continue  # a header beside this file
            if not any(target == a or target.startswith(a + "/") for a in allowed):
                bad.append(f"src/{rel}:{number}: {own} may not include {target}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
