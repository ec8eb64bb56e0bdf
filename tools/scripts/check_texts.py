#!/usr/bin/env python3
"""Every text key that the scenes and templates show through LocalizedText, and every key that the
game's code translates by name (`tr("...")`, `GetTranslate("...")`), has a text in Russian and
Turkish (English shows the key itself where its file has no line). Prints the missing keys and fails."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parents[2]
data = root / "data"
pattern = re.compile(r'LocalizedText:\s*\{\s*key:\s*("(?:[^"\\]|\\.)*"|[^,}]+)')

keys = {}
for path in sorted((data / "scenes").rglob("*.yaml")) + sorted((data / "templates").rglob("*.yaml")):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        for m in pattern.finditer(line):
            key = m.group(1).strip()
            if key.startswith('"'):
                key = key[1:-1].replace('\\"', '"')
            keys.setdefault(key, f"{path.relative_to(root)}:{number}")

code = re.compile(r'\b(?:tr|GetTranslate)\("((?:[^"\\]|\\.)*)"\)')
for path in sorted((root / "src" / "game").rglob("*.cpp")):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        for m in code.finditer(line):
            keys.setdefault(m.group(1), f"{path.relative_to(root)}:{number}")

missing = []
for language in ("ru", "tr-TR"):
    # One "key: text" a line; a key with a colon or a blank at its ends stands in double quotes.
    texts = set()
    for line in (data / "locale" / f"{language}.yaml").read_text(encoding="utf-8").splitlines():
        m = re.match(r'^"((?:[^"\\]|\\.)*)"\s*:', line) or re.match(r'^([^#\s"][^:]*):', line)
        if m:
            texts.add(m.group(1).replace('\\"', '"'))
    for key, where in sorted(keys.items()):
        if key not in texts:
            missing.append(f"{where}: '{key}' has no {language} text")

for line in missing:
    print(line)
print(f"texts: {len(keys)} keys, {len(missing)} missing")
sys.exit(1 if missing else 0)
