#!/usr/bin/env python3
"""Writes the sample maps' scene files into content/Scene/SceneData: for each map its ".map" file
(version 2, the engine scene name, the tile size, the role light height, no guild stand points) and its
".logic" file (width, height, then one little-endian word per tile, top row first), both named by the
hash the client gives the map's logic name. The grids are built below, top row first: '#' is a wall,
'S' the own role's start tile, 'G' the guide's tile, '.' open ground.

    python3 tools/sample_scene.py [CONTENT_FOLDER]
"""

import os
import struct
import sys

def walled_grid(width, height, walls=(), marks=()):
    """A grid walled round its edge, top row first: `walls` are (row, first column, last column) runs,
    `marks` (row, column, character) single tiles."""
    rows = [["#"] * width] + [["#"] + ["."] * (width - 2) + ["#"] for _ in range(height - 2)] + [["#"] * width]
    for row, first, last in walls:
        rows[row][first:last + 1] = ["#"] * (last - first + 1)
    for row, column, mark in marks:
        rows[row][column] = mark
    return ["".join(row) for row in rows]


# The harbour (map row "map_harbour", logic "harbour"): 48 x 32 tiles, the size its six terrain
# pictures cover. The own role starts on server tile (20, 16) and the guide stands on (20, 14); a wall
# on row 15 from column 10 to 30 runs between them, so a walk to the guide goes around its end.
# Its jump point to the field (content/Config/DB/jump.xml) is server tile (44, 28), near the far corner,
# away from that walk.
HARBOUR = walled_grid(48, 32, walls=[(15, 10, 30)], marks=[(14, 20, "G"), (16, 20, "S")])

# The field (map row "map_field", logic "field"): 48 x 32 tiles. The road script's jump lands the own
# role on server tile (12, 10); the jump point back to the harbour is (40, 25), beyond a wall on
# column 24 from row 4 to row 27.
FIELD = walled_grid(48, 32, walls=[(row, 24, 24) for row in range(4, 28)])

MAPS = [
    # (logic name, engine scene name, grid)
    ("harbour", "harbour", HARBOUR),
    ("field", "field", FIELD),
]

TILE_SIZE = 0.16
ROLE_LIGHT_HEIGHT = 8.0


def file_name_hash(name):
    """h * 31 + c over the name's UTF-16 units, wrapping in 32 bits, as a signed decimal."""
    h = 0
    data = name.encode("utf-16-le")
    for i in range(0, len(data), 2):
        h = (h * 31 + (data[i] | data[i + 1] << 8)) & 0xFFFFFFFF
    return str(h - (1 << 32) if h & 0x80000000 else h)


def seven_bit_length(n):
    out = bytearray()
    while True:
        low = n & 0x7F
        n >>= 7
        out.append(low | 0x80 if n else low)
        if not n:
            return bytes(out)


def map_file(scene_name):
    name = scene_name.encode("utf-8")
    # The guild stand points: a 0 x 0 grid without points.
    return (struct.pack("<H", 2) + seven_bit_length(len(name)) + name +
            struct.pack("<ff", TILE_SIZE, ROLE_LIGHT_HEIGHT) + struct.pack("<iii", 0, 0, 0))


def logic_file(rows):
    width = len(rows[0])
    assert all(len(row) == width for row in rows), "rows of one width"
    words = [1 if c == "#" else 0 for row in rows for c in row]
    return struct.pack("<ii", width, len(rows)) + struct.pack("<%dI" % len(words), *words)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    folder = os.path.join(content, "Scene", "SceneData")
    os.makedirs(folder, exist_ok=True)
    for logic, scene_name, rows in MAPS:
        stem = os.path.join(folder, file_name_hash(logic))
        for suffix, data in ((".map", map_file(scene_name)), (".logic", logic_file(rows))):
            with open(stem + suffix + ".tmp", "wb") as out:
                out.write(data)
            os.replace(stem + suffix + ".tmp", stem + suffix)
            print(stem + suffix)


if __name__ == "__main__":
    main()
