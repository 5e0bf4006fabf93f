#!/usr/bin/env python3
"""Fails when a back-end source includes a header of a layer above its own.

Layers, lowest first: util, base, platform, the features (each only itself), then the
command layer and shell (app/ and the entry points), which may include anything.
Usage: check_layers.py <backend src folder>
"""
import pathlib
import re
import sys

LOWER = {
    "util": {"util"},
    "base": {"util", "base"},
    "platform": {"util", "base", "platform"},
}
FEATURES = {"vault", "ai", "voice", "updater"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def allowed(folder: str) -> set[str] | None:
    if folder in LOWER:
        return LOWER[folder]
    if folder in FEATURES:
        return LOWER["platform"] | {folder}
    return None  # app/ and the entry points compose everything


def main() -> int:
    src = pathlib.Path(sys.argv[1])
    errors = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        rel = path.relative_to(src)
        ok = allowed(rel.parts[0]) if len(rel.parts) > 1 else None
        if ok is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = match.group(1).split("/")[0]
            if target not in ok:
                errors.append(f"{rel}:{number}: {rel.parts[0]}/ may not include {match.group(1)}")
    for error in errors:
        print(error)
    print(f"layers: {len(errors)} include(s) against the layer order")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
