// The model bone and role animation records in their four forms, against bytes and texts worked out by
// hand: int32 little-endian, strings as a 7-bit-group length and their UTF-8 bytes (" " for empty).

#include "tables/settings_game.h"
#include "tests/tables/TablesTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using CorvaFramework::BinaryExData;
using TablesTest::Bytes;
using TablesTest::Hex;

class ModelRecordFormsTest : public TablesTest::TablesTest
{
protected:
    static ModelBone Bone(eModelBoneType type, std::string path)
    {
        ModelBone bone;
        bone.BoneType = type;
        bone.NodePath = std::move(path);
        return bone;
    }
    static RoleAnimData Anim(eRoleMovement movement, std::string path, int32_t key)
    {
        RoleAnimData anim;
        anim.MovementType = movement;
        anim.SrcAssetPath = std::move(path);
        anim.ResKey = key;
        return anim;
    }
    // A missing entry comes back as one marker byte and not as an empty array, because an empty
    // array is a valid value: it is how an empty path is stored.
    static Bytes EntryOf(const BinaryExData& datas, const std::string& name)
    {
        const Bytes* entry = datas.Find(name);
        return entry != nullptr ? *entry : Bytes{0xEE};
    }
};

TEST_F(ModelRecordFormsTest, ModelBoneInEveryForm)
{
    // Head has the value 0, hence the four zero bytes ahead of the path.
    const ModelBone head = Bone(eModelBoneType::Head, "Bip01/Head");
    // "Bip01/Head" is 10 bytes.
    const Bytes binary = Hex("00 00 00 00  0A 42 69 70 30 31 2F 48 65 61 64");
    EXPECT_EQ(BinaryOf(head), binary);
    const ModelBone read = FromBytes<ModelBone>(binary);
    EXPECT_EQ(read.BoneType, eModelBoneType::Head);
    EXPECT_EQ(read.NodePath, "Bip01/Head");

    EXPECT_EQ(XmlOf(head), "<content BoneType=\"Head\" NodePath=\"Bip01/Head\"/>");
    EXPECT_EQ(head.ToString(), "Head,(Bip01/Head)");

    const BinaryExData keyed = ExOf(head);
    EXPECT_EQ(keyed.Count(), 2);
    EXPECT_EQ(EntryOf(keyed, "BoneType"), Hex("00 00 00 00"));
    // The keyed form drops the length byte 0A, since each entry is an array that knows its own
    // size.
    EXPECT_EQ(EntryOf(keyed, "NodePath"), Hex("42 69 70 30 31 2F 48 65 61 64"));

    // A path of 200 bytes: 200 = 0x48 + 1 * 128, so its length takes two groups.
    const ModelBone longPath = Bone(eModelBoneType::L_Foot, std::string(200, 'a'));
    const Bytes longBinary = BinaryOf(longPath);
    ASSERT_EQ(longBinary.size(), 4u + 2u + 200u);
    // L_Foot is 14 = 0x0E. The low seven bits of 200 are 0x48; with the continuation bit 0x80 they
    // give C8, and the remaining 1 follows as 01.
    EXPECT_EQ(Bytes(longBinary.begin(), longBinary.begin() + 6), Hex("0E 00 00 00  C8 01"));
    EXPECT_EQ(FromBytes<ModelBone>(longBinary).NodePath, longPath.NodePath);
}

TEST_F(ModelRecordFormsTest, AnEmptyBonePathIsOneSpaceInBinaryAndEmptyParenthesesInText)
{
    // wep2 is 16 = 0x10. The empty path is written as length 1 and the space 0x20, so a binary
    // round trip turns "" into " ", while text and keyed forms keep it empty.
    const ModelBone bone = Bone(eModelBoneType::wep2, "");
    const Bytes binary = Hex("10 00 00 00  01 20");
    EXPECT_EQ(BinaryOf(bone), binary);
    EXPECT_EQ(FromBytes<ModelBone>(binary).NodePath, " ") << "read back with its space";
    EXPECT_EQ(bone.ToString(), "wep2,()");
    // Starts with other values in both fields, so a read that left either one alone would be
    // noticed.
    ModelBone fromText = Bone(eModelBoneType::None, "old");
    EXPECT_EQ(fromText.FromString("wep2,()"), 2);
    EXPECT_EQ(fromText.BoneType, eModelBoneType::wep2);
    EXPECT_EQ(fromText.NodePath, "");
    EXPECT_EQ(EntryOf(ExOf(bone), "NodePath"), Bytes{}) << "keyed: an empty array";
}

TEST_F(ModelRecordFormsTest, ModelBoneReadingRules)
{
    // XML: a member name or a decimal value; absent is None; anything else fails the table's load.
    EXPECT_EQ(FromXmlText<ModelBone>("<bone BoneType=\"7\"/>").BoneType, eModelBoneType::Spine1);
    // Absent attributes are no error and give defaults; an unknown name such as "Tail" throws.
    const ModelBone absent = FromXmlText<ModelBone>("<bone/>");
    EXPECT_EQ(absent.BoneType, eModelBoneType::None);
    EXPECT_EQ(absent.NodePath, "");
    EXPECT_ANY_THROW(FromXmlText<ModelBone>("<bone BoneType=\"Tail\"/>"));

    // Text: a first item that is no member name keeps the type; the path is still taken.
    ModelBone bone = Bone(eModelBoneType::Pelvis, "old");
    // Blanks around the comma are dropped, and the count returned is 2 although the first item was
    // not understood.
    EXPECT_EQ(bone.FromString("Tail , (a/b)"), 2);
    EXPECT_EQ(bone.BoneType, eModelBoneType::Pelvis);
    EXPECT_EQ(bone.NodePath, "a/b");
    EXPECT_EQ(bone.FromString(""), 0);
    EXPECT_EQ(bone.NodePath, "a/b") << "an empty text changes nothing";
    // A missing second item leaves the path as it was, so the return value does not tell how many
    // fields changed.
    EXPECT_EQ(bone.FromString("Head"), 2) << "the column count, whatever the number of items";
    EXPECT_EQ(bone.BoneType, eModelBoneType::Head);
    EXPECT_EQ(bone.NodePath, "a/b");

    // Keyed: only the entries present are read.
    BinaryExData datas;
    // The type is Head at this point, so 8 = Pelvis shows that the entry was read.
    datas.Set("BoneType", Hex("08 00 00 00"));
    bone.FromBinaryEx(datas);
    EXPECT_EQ(bone.BoneType, eModelBoneType::Pelvis);
    EXPECT_EQ(bone.NodePath, "a/b") << "no NodePath entry: unchanged";
    // An entry that is present but empty clears the path, unlike a missing one, which keeps it.
    datas.Set("NodePath", Bytes{});
    bone.FromBinaryEx(datas);
    EXPECT_EQ(bone.NodePath, "");
}

TEST_F(ModelRecordFormsTest, RoleAnimDataInEveryForm)
{
    const RoleAnimData anim = Anim(eRoleMovement::HORSEPLAY, "Role/horse.anim", 123456);
    // HORSEPLAY is 70 = 0x46; 123456 = 0x0001E240; the path is 15 bytes.
    const Bytes binary = Hex("46 00 00 00  0F 52 6F 6C 65 2F 68 6F 72 73 65 2E 61 6E 69 6D  40 E2 01 00");
    EXPECT_EQ(BinaryOf(anim), binary);
    const RoleAnimData read = FromBytes<RoleAnimData>(binary);
    EXPECT_EQ(read.MovementType, eRoleMovement::HORSEPLAY);
    EXPECT_EQ(read.SrcAssetPath, "Role/horse.anim");
    EXPECT_EQ(read.ResKey, 123456);

    EXPECT_EQ(XmlOf(anim),
              "<content MovementType=\"HORSEPLAY\" SrcAssetPath=\"Role/horse.anim\" ResKey=\"123456\"/>");
    EXPECT_EQ(anim.ToString(), "HORSEPLAY,(Role/horse.anim),123456");

    const BinaryExData keyed = ExOf(anim);
    EXPECT_EQ(keyed.Count(), 3);
    EXPECT_EQ(EntryOf(keyed, "MovementType"), Hex("46 00 00 00"));
    EXPECT_EQ(EntryOf(keyed, "SrcAssetPath"), Hex("52 6F 6C 65 2F 68 6F 72 73 65 2E 61 6E 69 6D"));
    EXPECT_EQ(EntryOf(keyed, "ResKey"), Hex("40 E2 01 00"));

    // NONE is -1 and the key is -2, so both integers are checked in two's complement: FF FF FF FF
    // and FE FF FF FF.
    const RoleAnimData empty = Anim(eRoleMovement::NONE, "", -2);
    EXPECT_EQ(BinaryOf(empty), Hex("FF FF FF FF  01 20  FE FF FF FF"));
    EXPECT_EQ(empty.ToString(), "NONE,(),-2");
}

TEST_F(ModelRecordFormsTest, RoleAnimDataReadingRules)
{
    // An absent movement type reads as NUM, not as NONE.
    const RoleAnimData absent = FromXmlText<RoleAnimData>("<anim/>");
    EXPECT_EQ(absent.MovementType, eRoleMovement::NUM);
    EXPECT_EQ(absent.SrcAssetPath, "");
    EXPECT_EQ(absent.ResKey, 0);
    // A number stands for the member with that value, here 43. "12x" is refused as a whole and
    // gives 0; the leading 12 is not used.
    const RoleAnimData numbered = FromXmlText<RoleAnimData>("<anim MovementType=\"43\" ResKey=\"12x\"/>");
    EXPECT_EQ(numbered.MovementType, eRoleMovement::KNOCKAWAY);
    EXPECT_EQ(numbered.ResKey, 0) << "not a decimal integer";
    EXPECT_ANY_THROW(FromXmlText<RoleAnimData>("<anim MovementType=\"FLY\"/>"));

    // A comma inside the parentheses does not split; a third item that is no number gives 0.
    RoleAnimData anim = Anim(eRoleMovement::NONE, "old", 5);
    // Both fallbacks differ from the starting values: the key was 5 and becomes 0, whereas an
    // unknown movement name in the next text keeps the old movement.
    EXPECT_EQ(anim.FromString("DANCE,(Role/a,b.anim),x"), 3);
    EXPECT_EQ(anim.MovementType, eRoleMovement::DANCE);
    EXPECT_EQ(anim.SrcAssetPath, "Role/a,b.anim");
    EXPECT_EQ(anim.ResKey, 0);
    EXPECT_EQ(anim.FromString("FLY,(p),77"), 3);
    EXPECT_EQ(anim.MovementType, eRoleMovement::DANCE) << "no member name: kept";
    EXPECT_EQ(anim.ResKey, 77);

    BinaryExData datas;
    // With one entry present, the path "p" and DANCE from the text before must survive.
    datas.Set("ResKey", Hex("07 00 00 00"));
    anim.FromBinaryEx(datas);
    EXPECT_EQ(anim.ResKey, 7);
    EXPECT_EQ(anim.SrcAssetPath, "p");
    EXPECT_EQ(anim.MovementType, eRoleMovement::DANCE);
    // A table file with a short integer entry is refused, not read past its end.
    datas.Set("ResKey", Hex("07 00"));
    // The integer needs four bytes and the entry holds two, so reading throws.
    EXPECT_ANY_THROW(anim.FromBinaryEx(datas));
}

} // namespace
