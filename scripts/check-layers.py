#!/usr/bin/env python3
"""Fails on an include that points up the layers, or on a third-party header outside its folder.

Usage: scripts/check-layers.py [ROOT]   (default: this checkout)

Each folder below may include headers from itself and from the folders in its row; CONVENTIONS.md
shows the same map in words. A folder with no row (a new one) fails until it is given one.
"""
import os
import re
import sys

PLATFORM = [
    "platform/core", "platform/store", "platform/os", "platform/input", "platform/tween", "platform/audio",
    "platform/physics", "platform/render", "platform/ui", "platform/ads", "platform/navigation",
    "platform/animation", "platform/fpkit", "platform/backend", "platform/backend/stub",
    "platform/backend/sdl",
]
HEADLESS = [p for p in PLATFORM if not p.startswith("platform/backend")]
GAME = ["state", "audio", "ads", "math", "shape", "story"]

# folder -> folders it may include (besides itself)
ALLOWED = {
    "platform/core": [],
    "platform/store": ["platform/core"],
    "platform/os": ["platform/core"],
    "platform/input": ["platform/core"],
    "platform/tween": ["platform/core"],
    "platform/audio": ["platform/core"],
    "platform/physics": ["platform/core"],
    "platform/render": ["platform/core", "platform/input"],
    "platform/ui": ["platform/core", "platform/input"],
    "platform/ads": ["platform/core", "platform/input", "platform/ui"],
    # A navigation mesh is baked from the level's walkable meshes and colliders.
    "platform/navigation": ["platform/core", "platform/physics", "platform/render"],
    "platform/animation": ["platform/core"],
    "platform/fpkit": ["platform/core", "platform/input", "platform/physics", "platform/ui", "platform/render",
                       "platform/audio", "platform/navigation", "platform/tween", "platform/animation"],
    # The contract names the engine's interfaces only; the backends implement it.
    "platform/backend": HEADLESS,
    "platform/backend/stub": HEADLESS + ["platform/backend"],
    "platform/backend/sdl": HEADLESS + ["platform/backend"],
    # The game's components: the headless engine and each other, never a backend.
    **{g: HEADLESS + GAME for g in GAME},
    "content": HEADLESS + GAME + ["content"],
    "app": PLATFORM + GAME + ["content", "app"],
    "tests": None,  # anything
    "bench": None,
}

# Third-party headers and the only folders (path prefixes) that may name them.
THIRD_PARTY = [
    ("Bullet", re.compile(r"^(btBulletDynamicsCommon\.h|btBulletCollisionCommon\.h|bullet/|Bullet[A-Za-z]*/|LinearMath/|bt[A-Z]\w*\.h)"),
     ["platform/physics"]),
    # Tests damage database files through SQLite itself, to show the store survives it.
    ("SQLite", re.compile(r"^sqlite3(ext)?\.h$"), ["platform/store", "tests"]),
    ("SDL", re.compile(r"^(SDL2?/|SDL[\w]*\.h)"), ["platform/backend/sdl"]),
    ("OpenGL/EGL", re.compile(r"^(GLES\d?\w*/|EGL/|KHR/|GL/)"), ["platform/backend/sdl"]),
    ("stb", re.compile(r"^(stb/)?stb_\w+\.h$"), ["platform/backend/sdl"]),
    ("Recast", re.compile(r"^(recastnavigation/|Recast\w*\.h|Detour\w*\.h|DetourCrowd/|DetourTileCache/)"),
     ["platform/navigation"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
TOP = ["platform", "content", "app", "tests", "bench"] + GAME


def folder_of(rel):
    """The map's row for a file path (or an include path) relative to the root; None if outside it."""
    parts = rel.split("/")
    if parts[0] == "platform":
        if len(parts) >= 4 and parts[1] == "backend":
            return "platform/backend/" + parts[2]
        if len(parts) >= 3:
            return "platform/" + parts[1]
        return "platform"
    return parts[0] if parts[0] in TOP else None


def check(root):
    faults = []
    for top in TOP:
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("build"))
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                own = folder_of(rel)
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                for n, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    where = f"{rel}:{n}"
                    for lib, pattern, homes in THIRD_PARTY:
                        if pattern.search(target) and not any(rel.startswith(h + "/") for h in homes):
                            faults.append(f"{where}: {lib} header <{target}> outside {', '.join(homes)}")
                    if m.group(1) != '"' or "/" not in target:
                        continue  # a system header, or one beside the file
                    dest = folder_of(target)
                    if dest is None or dest == own:
                        continue
                    if own not in ALLOWED:
                        faults.append(f"{where}: the folder {own} has no row in scripts/check-layers.py")
                        continue
                    allowed = ALLOWED[own]
                    if allowed is not None and dest not in allowed:
                        faults.append(f"{where}: {own} may not include {target} ({dest} is not below it)")
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print(f"check-layers: {len(faults)} include(s) break the layers", file=sys.stderr)
        return 1
    print("check-layers: every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
