#!/usr/bin/env python3
"""Writes the sample roles' models into the content folder: the bundles of the two body models (the
players' model 1 and the guide's model 1001), their stand and walk clips, the role shadow's picture and
shader, the font "system", the sprites' grey material, the fight's digit strip, the atlases of the
in-fight plates and the harbour's beacon effect, and the table rows that name them (avatar models, model
bones, model ranges, role animations, the font row, the atlas rows, the particle row and the bundle rows,
beside the bundle rows of the terrain shader and the fight background, which are packed by hand). Each
table is also written in its packaged binary form.

    python3 tools/sample_models.py [CORVA_PACK [CONTENT_FOLDER]]

CORVA_PACK defaults to build/ci/corva-pack, CONTENT_FOLDER to content.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

# The skeleton every sample body shares, as paths below the model's root.
SPINE1 = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1"
HEAD = SPINE1 + "/Bip001 Neck/Bip001 Head"
R_HAND = SPINE1 + "/Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm/Bip001 R Hand"
L_HAND = SPINE1 + "/Bip001 L Clavicle/Bip001 L UpperArm/Bip001 L Forearm/Bip001 L Hand"
SKELETON = [
    "Bip001", "Bip001/Bip001 Pelvis", "Bip001/Bip001 Pelvis/Bip001 Spine", SPINE1, SPINE1 + "/Bip001 Neck",
    HEAD,
    SPINE1 + "/Bip001 R Clavicle", SPINE1 + "/Bip001 R Clavicle/Bip001 R UpperArm",
    SPINE1 + "/Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm", R_HAND, R_HAND + "/wep1",
    SPINE1 + "/Bip001 L Clavicle", SPINE1 + "/Bip001 L Clavicle/Bip001 L UpperArm",
    SPINE1 + "/Bip001 L Clavicle/Bip001 L UpperArm/Bip001 L Forearm", L_HAND, L_HAND + "/wep2",
]
BONES = [("Head", HEAD), ("Spine1", SPINE1), ("R_Hand", R_HAND), ("L_Hand", L_HAND),
         ("wep1", R_HAND + "/wep1"), ("wep2", L_HAND + "/wep2")]

# (model id, bundle key, skin name, head skin, range (centre x, y, z, size x, y, z, left and right height),
#  clips (movement, key, seconds))
MODELS = [
    (1, 10001, "role_1", True, (0, 0.55, 0, 0.5, 1.1, 0.5, 1.2, 1.3),
     [("STAND_W1", 11001, 1.0), ("WALK_W1", 11002, 0.8)]),
    (1001, 10002, "npc_1001", False, (0, 0.6, 0, 0.5, 1.2, 0.5, 1.3, 1.4),
     [("STAND_W1", 11011, 1.2), ("WALK_W1", 11012, 0.8)]),
]

SHADOW_TEXTURE = 2054167210
SHADOW_SHADER = 711689959
# The font "system" that the name plates and the windows' texts use.
SYSTEM_FONT = 30001
# The grey material of sprites shown disabled (the setting row "GrayMat" names it), and the strip of the
# fight's floating digits ("190051", the texture the plates' number groups name).
GRAY_MATERIAL = 30002
FLY_DIGITS = 190051
# The digits of the floating numbers: "19005050<style><digit>", styles 1 to 5, in one row of ten per style.
DIGIT_SIZE = (24, 32)
DIGITS = [("19005050%d%d" % (style, digit), digit * DIGIT_SIZE[0], (style - 1) * DIGIT_SIZE[1]) + DIGIT_SIZE
          for style in range(1, 6) for digit in range(10)]

# The atlases of the in-fight plate block (key, bundle path, width, height, sprites (name, x, y, w, h)):
# the HP bar and its fill, the round tips, the skill banner's back and the critical mark, then the
# command banner.
FIGHT_ATLASES = [
    (180030, "UI/Fight", 256, 256, [
        ("1800307010", 0, 0, 80, 10), ("1800307011", 0, 12, 76, 6), ("1800304010", 0, 20, 64, 24),
        ("1800304020", 64, 20, 64, 24), ("1800304030", 128, 20, 64, 24), ("1800307040", 192, 20, 64, 24),
        ("1800300120", 0, 48, 64, 32), ("1800307070", 0, 80, 142, 64)]),
    (180120, "UI/FightCommand", 128, 64, [("1801200020", 0, 0, 88, 33)]),
]

# The map effect the road's server plays on the harbour: particle row 5, its asset one object with a
# particle system.
BEACON_PARTICLE = 5
BEACON_EFFECT = 40001

# Bundle rows packed by hand (see content/README.md): key, path, type, asset path, byte length.
HAND_PACKED = [
    (-1980040093, "Shader/Terrain", "Shader", "Assets/ArtResource/Shader/TerrainSlice.shader", 80),
    (20001, "Scene/Fight_Harbour", "Picture", "Assets/ArtResource/Scene/Fight_Harbour.png", 160),
]

SETTINGS = "Config/GameSetting"
FONT_FILES = "Config/FrameworkSetting/FontFiles.xml"
GUI_ATLAS = "Config/FrameworkSetting/GUIAtlas.xml"
BUNDLE_INFO = "Config/FrameworkSetting/BundleInfo.xml"
PARTICLE_CFG = "Config/FrameworkSetting/ParticleCfg.xml"


def template(skin, head):
    """The body's object template: the root named after its asset, the skins, then the skeleton."""
    root = skin + "_body"
    lines = [root + "|Transform", root + "/" + skin + "|SkinnedMeshRenderer"]
    if head:
        lines.append(root + "/" + skin + "_head|SkinnedMeshRenderer")
    lines += [root + "/" + node for node in SKELETON]
    return "\n".join(lines) + "\n"


def shadow_png(size=16):
    """A soft round shadow: black, its alpha falling from the centre to the rim."""
    rows = b""
    centre = (size - 1) / 2
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            distance = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5 / centre
            row += bytes([0, 0, 0, max(0, min(255, int(round(160 * (1 - distance)))))])
        rows += bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def atlas_row(key, path, width, height, sprites):
    """An atlas row and its sprites, each centred on its pivot and without border."""
    cut = "".join('<Sprites atlasKey="%d" alignment="0" border="(0.0, 0.0, 0.0, 0.0)" name="%s" pivot="(0.5, 0.5)" '
                  'rect="(%d,%d,%d,%d)"/>' % ((key, name) + tuple(rect)) for name, *rect in sprites)
    return ('<content Key="%d" Extension=".png" Version="1" Type="Picture" TypeName="Texture2D" AssetPath="%s" '
            'W="%d" H="%d">%s</content>' % (key, path, width, height, cut))


def pack_bundle(pack, scratch, key, path, entries, content):
    """Packs (kind, name, payload) entries as the bundle of `key` at the row path's file; its size."""
    folder = os.path.join(scratch, str(key))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "list.txt"), "w") as listing:
        for index, (kind, name, payload) in enumerate(entries):
            with open(os.path.join(folder, "f%d" % index), "wb") as out:
                out.write(payload if isinstance(payload, bytes) else payload.encode())
            listing.write("%s %s f%d\n" % (kind, name, index))
    target = os.path.join(content, "Resource/Android", path.lower() + ".pkg")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subprocess.run([pack, "--settings", "/nonexistent", "bundle", str(key & 0xFFFFFFFF), folder, "list.txt", target],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.getsize(target)


def write_table(pack, content, relative, comment, rows, encoding="UTF-8"):
    """A table file of rows (ASCII only, so either encoding reads them) and its packaged form."""
    path = os.path.join(content, relative)
    with open(path, "w", encoding="ascii") as out:
        out.write('<?xml version="1.0" encoding="%s"?>\n<!-- %s -->\n<root>\n' % (encoding, comment))
        out.writelines("  %s\n" % row for row in rows)
        out.write("</root>\n")
    subprocess.run([pack, "--settings", "/nonexistent", "table", path, os.path.dirname(path)], check=True,
                   stdout=subprocess.DEVNULL)


def number(value):
    return ("%g" % value) if isinstance(value, float) else str(value)


def main():
    pack = sys.argv[1] if len(sys.argv) > 1 else "build/ci/corva-pack"
    content = sys.argv[2] if len(sys.argv) > 2 else "content"
    bundles = [row for row in HAND_PACKED]
    avatars, bones, ranges, anims = [], [], [], []
    with tempfile.TemporaryDirectory() as scratch:
        for model, key, skin, head, extent, clips in MODELS:
            path = "Role/%s" % skin.capitalize()
            size = pack_bundle(pack, scratch, key, path, [("template", skin + "_body", template(skin, head))], content)
            bundles.append((key, path, "Model", "Assets/ArtResource/Role/%s_body.prefab" % skin, size))
            avatars.append('<model ID="%d" ResKey="%d" AssetPath="%s_body"/>' % (model, key, skin))
            bones.append('<bone MathModelID="%d">%s</bone>' % (
                model, "".join('<BoneData BoneType="%s" NodePath="%s"/>' % bone for bone in BONES)))
            names = ["CenterX", "CenterY", "CenterZ", "SizeX", "SizeY", "SizeZ", "LeftPosHeight", "RightPosHeight"]
            ranges.append('<model id="%d" %s/>' % (
                model, " ".join('%s="%s"' % (name, number(value)) for name, value in zip(names, extent))))
            entries = []
            for movement, clip_key, seconds in clips:
                clip_path = "Anim/%s_%s" % (skin.capitalize(), movement.lower())
                payload = "name=%d\nlength=%s\nwrapMode=2\n" % (clip_key, number(seconds))
                size = pack_bundle(pack, scratch, clip_key, clip_path, [("clip", str(clip_key), payload)], content)
                bundles.append((clip_key, clip_path, "AnimationClip",
                                "Assets/ArtResource/Anim/%s_%s.anim" % (skin, movement.lower()), size))
                entries.append('<AnimData MovementType="%s" ResKey="%d"/>' % (movement, clip_key))
            anims.append('<content ModelID="%d">%s</content>' % (model, "".join(entries)))
        size = pack_bundle(pack, scratch, SHADOW_TEXTURE, "Role/Shadow", [("texture", "RoleShadow", shadow_png())],
                           content)
        bundles.append((SHADOW_TEXTURE, "Role/Shadow", "Picture", "Assets/ArtResource/Role/RoleShadow.png", size))
        shader = "name=Unlit/Transparent\nrenderQueue=3000\n"
        size = pack_bundle(pack, scratch, SHADOW_SHADER, "Shader/Shadow", [("shader", "RoleShadow", shader)], content)
        bundles.append((SHADOW_SHADER, "Shader/Shadow", "Shader", "Assets/ArtResource/Shader/RoleShadow.shader", size))
        size = pack_bundle(pack, scratch, SYSTEM_FONT, "Font/System", [("font", "system", "font=system\n")], content)
        bundles.append((SYSTEM_FONT, "Font/System", "Font", "Assets/ArtResource/Font/system.ttf", size))
        size = pack_bundle(pack, scratch, GRAY_MATERIAL, "Material/Gray",
                           [("material", "UIGray", "shader=UI/Gray\n")], content)
        bundles.append((GRAY_MATERIAL, "Material/Gray", "Material", "Assets/ArtResource/Material/UIGray.mat", size))
        size = pack_bundle(pack, scratch, FLY_DIGITS, "UI/Flytext", [("texture", "190051", shadow_png())], content)
        bundles.append((FLY_DIGITS, "UI/Flytext", "Picture", "Assets/ArtResource/UI/190051.png", size))
        atlases = [atlas_row(FLY_DIGITS, "UI/190051", DIGIT_SIZE[0] * 10, DIGIT_SIZE[1] * 5, DIGITS)]
        # Bundles of the atlas folder hold one sprite entry per sprite, asked for by its name.
        for key, path, width, height, sprites in FIGHT_ATLASES:
            entries = [("sprite", name, shadow_png()) for name, *_ in sprites]
            size = pack_bundle(pack, scratch, key, path, entries, content)
            bundles.append((key, path, "Picture", "Assets/ArtResource/UIAtlas/%d.png" % key, size))
            atlases.append(atlas_row(key, "UIAtlas/%d" % key, width, height, sprites))
        size = pack_bundle(pack, scratch, BEACON_EFFECT, "Effect/Harbour_Beacon",
                           [("template", "harbour_beacon", "harbour_beacon|Transform,ParticleSystem\n")], content)
        bundles.append((BEACON_EFFECT, "Effect/Harbour_Beacon", "Prefab",
                        "Assets/ArtResource/Effect/harbour_beacon.prefab", size))

    written = "Written by tools/sample_models.py."
    write_table(pack, content, SETTINGS + "/AvatarModel.xml", written, avatars)
    write_table(pack, content, SETTINGS + "/ModelBone.xml", written, bones)
    write_table(pack, content, SETTINGS + "/ModelRange.xml", written, ranges, "GB2312")
    write_table(pack, content, SETTINGS + "/RoleAnimConfig.xml", written, anims)
    write_table(pack, content, FONT_FILES, written, ['<content font="system" ResKey="%d"/>' % SYSTEM_FONT])
    write_table(pack, content, GUI_ATLAS, written, atlases)
    write_table(pack, content, PARTICLE_CFG, written,
                ['<content Id="%d" ResKey="%d"/>' % (BEACON_PARTICLE, BEACON_EFFECT)])
    write_table(pack, content, BUNDLE_INFO, written + " The first two rows are packed by hand.",
                ['<content Key="%d" Path="%s" Type="%s" AssetPath="%s" BytesLength="%d"/>' % row for row in bundles])
    print("sample models written under", content)


if __name__ == "__main__":
    main()
