#!/usr/bin/env python3
"""Checks the include lines of every source against the layering.

Layers, lowest first: platform < shell < scene < game < app. A file may
include headers of its own layer and of the layers below it, never of one
above. Besides:
- shell/util stands on nothing else of the shell: it includes no other
  shell folder;
- the libraries the platform wraps (SDL, FreeType, the image codecs,
  libsndfile, cairo) are included only inside platform/, and the window
  backends' header (platform/window/*Backend*) only inside platform/window/;
- the game is one layer (its core and its screens call each other freely),
  and its sources lie in its folders by concern: game/core/app, data,
  board, units, combat, play, and game/screens (tests/game/ mirrors them).
Tests count as the layer they test (tests/<layer>/...); the test support and
the benchmarks stand above every layer. Prints each fault and exits with 1
when there is one.
"""
import os
import re
import sys

LAYERS = ["platform", "shell", "scene", "game", "app"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
WRAPPED = re.compile(r"^(SDL2?/|SDL[_.]|ft2build\.h|freetype/|png\.h|pngconf\.h|jpeglib\.h|jerror\.h|"
                     r"sndfile\.h|cairo/|cairo\.h|cairo-)")
# The display benchmark measures the same scenes through SDL's own renderer;
# the level tool draws its pictures of a level with cairo (a tool, not the game).
WRAPPED_ALLOWED = {"bench/display_bench.cpp", "tools/lvltool/LevelPicture.cpp"}
GAME_FOLDERS = ("game/core/app/", "game/core/data/", "game/core/board/", "game/core/units/",
                "game/core/combat/", "game/core/play/", "game/screens/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer rank of a file of the project, or None when it has none."""
    parts = path.split("/")
    if parts[0] == "tests":
        if len(parts) > 2 and parts[1] in LAYERS:
            return LAYERS.index(parts[1])
        return None
    if parts[0] in LAYERS:
        return LAYERS.index(parts[0])
    return None


def placement_fault(path):
    """A game source outside the game's folders by concern, or None."""
    game_path = path[len("tests/"):] if path.startswith("tests/game/") else path
    if not game_path.startswith("game/") or game_path.startswith(GAME_FOLDERS):
        return None
    return f"{path}: a game source outside the game's folders ({', '.join(GAME_FOLDERS)})"


def faults_of(path, lines):
    faults = []
    misplaced = placement_fault(path)
    if misplaced:
        faults.append(misplaced)
    own = layer_of(path)
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        header = match.group(2)
        where = f"{path}:{number}: "
        top = header.split("/")[0]
        if own is not None and top in LAYERS and LAYERS.index(top) > own:
            faults.append(where + f"includes {header}, a header of a layer above its own")
        if path.startswith("shell/util/") and header.startswith("shell/") and not header.startswith("shell/util/"):
            faults.append(where + f"includes {header}: shell/util stands on no other shell folder")
        if WRAPPED.match(header) and not path.startswith("platform/") and path not in WRAPPED_ALLOWED:
            faults.append(where + f"includes {header}, which only the platform layer wraps")
        if (header.startswith("platform/window/") and "Backend" in os.path.basename(header)
                and not path.startswith("platform/window/")):
            faults.append(where + f"includes {header}, a window backend header, outside platform/window/")
    return faults


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = []
    for folder in LAYERS + ["tests", "bench", "tools"]:
        for base, dirs, files in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(base, name)
                path = os.path.relpath(full, top).replace(os.sep, "/")
                with open(full, encoding="latin-1") as source:
                    faults += faults_of(path, source.readlines())
    for fault in faults:
        print(fault)
    if faults:
        print(f"Layer check: {len(faults)} fault(s)")
        return 1
    print("Layer check: no faults")
    return 0


if __name__ == "__main__":
    sys.exit(main())
