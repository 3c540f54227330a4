// The presentation settings: map music, dialogue cameras, models, animations, particles, scene
// pictures, tweens and fonts, through their rows' four forms and their pools. The byte fixtures are
// hand-derived from the column rules.
#include <cmath>

#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using CorvaFramework::LoadResult;
using PresentationTablesTest = TablesTest;

// Takes single rows through their text, binary, keyed and XML forms and compares what comes back,
// then loads small XML texts into the pools. The read helpers start from a fresh row, so a value
// seen afterwards came from the form or from that row's defaults. Tests about kept values call
// FromString on a filled row instead, because the text reader leaves some columns as they were.
// FromString returns the number of columns of the row, even if the line has fewer items, or 0 if
// it has none, and this helper checks that number.
template <class Row> Row FromLine(const std::string& line, int32_t expected)
{
    Row row;
    EXPECT_EQ(row.FromString(line), expected) << line;
    return row;
}

// In the keyed form a column's bytes are looked up by name, such as "BGM", so the reader does not
// depend on the order of the columns as the plain binary form does.
template <class Row> Row FromEx(const CorvaFramework::BinaryExData& datas)
{
    Row row;
    row.FromBinaryEx(datas);
    return row;
}

// Texts with blanks, commas, paired parentheses and Chinese characters come back from every form.
TEST_F(PresentationTablesTest, MusicAndCameraTextsSurviveEveryForm)
{
    MapBGM music;
    music.ID = "MapBgm1001";
    // In the text form each text stands in parentheses, and the reader matches them in pairs. In
    // "(城镇 a,b (c))" the comma does not split the item and the inner ")" does not end it; an
    // unpaired parenthesis has no such protection.
    music.BGM = "城镇 a,b (c)";
    NpcDialogCamera camera;
    camera.ID = "npc 1";
    camera.Data = "(1, 2),(3,4) 镜头";
    EXPECT_EQ(music.ToString(), "(MapBgm1001),(城镇 a,b (c))");
    for (const MapBGM& back : {FromBytes<MapBGM>(BinaryOf(music)), FromEx<MapBGM>(ExOf(music)),
                               FromXmlText<MapBGM>(XmlOf(music)), FromLine<MapBGM>(music.ToString(), 2)})
    {
        EXPECT_EQ(back.ID, music.ID);
        EXPECT_EQ(back.BGM, music.BGM);
    }
    for (const NpcDialogCamera& back :
         {FromBytes<NpcDialogCamera>(BinaryOf(camera)), FromEx<NpcDialogCamera>(ExOf(camera)),
          FromXmlText<NpcDialogCamera>(XmlOf(camera)), FromLine<NpcDialogCamera>(camera.ToString(), 2)})
    {
        EXPECT_EQ(back.ID, camera.ID);
        EXPECT_EQ(back.Data, camera.Data);
    }
    // Empty texts: a blank in the binary form, no bytes in the keyed form.
    EXPECT_EQ(BinaryOf(MapBGM{}), Hex("01 20  01 20"));
    // Find returns a pointer, and the key is there even for an empty text; it is the byte list
    // behind it that is empty.
    EXPECT_TRUE(ExOf(MapBGM{}).Find("BGM")->empty());
    EXPECT_EQ(XmlOf(NpcDialogCamera{}), "<content ID=\"\" Data=\"\"/>");

    // An empty line changes nothing; a line without items empties both columns.
    MapBGM kept = music;
    EXPECT_EQ(kept.FromString(""), 0);
    EXPECT_EQ(kept.BGM, music.BGM);
    EXPECT_EQ(kept.FromString("\r"), 0);
    EXPECT_EQ(kept.ID, "");
    EXPECT_EQ(kept.BGM, "");
    // One item for two columns is not an error: the result is still 2, the full number of columns.
    EXPECT_EQ(FromLine<MapBGM>("(a)", 2).ID, "a");

    // A row without "ID" stands under the empty key.
    MapBGMDataPool& pool = MapBGMDataPool::Instance();
    pool.Clear();
    EXPECT_EQ(pool.FromXml("<root><content BGM=\"x\"/><content ID=\"MapBgm1001\" BGM=\"y\"/></root>", false),
              LoadResult::Success());
    MapBGMDataPool::Row row;
    ASSERT_TRUE(pool.TryGetValue("", row));
    EXPECT_EQ(row->BGM, "x");
    ASSERT_TRUE(pool.TryGetValue("MapBgm1001", row));
    EXPECT_EQ(row->BGM, "y");
    pool.Clear();
}

TEST_F(PresentationTablesTest, ModelRangeDefaultsKeyNameAndReset)
{
    const ModelRange only = FromXmlText<ModelRange>("<model id=\"4\"/>");
    // Columns missing from the XML get 0 for the centre and 1 for the sizes and heights. These
    // defaults belong to the XML reader: a row made in code starts with 0 in all of them, as the
    // text further down shows.
    EXPECT_EQ(std::vector<float>({only.CenterX, only.CenterY, only.CenterZ, only.SizeX, only.SizeY,
                                  only.SizeZ, only.LeftPosHeight, only.RightPosHeight}),
              std::vector<float>({0, 0, 0, 1, 1, 1, 1, 1}));
    // Attribute names are case-sensitive. The key is spelled "id" in this table, so "ID" is not
    // seen and the key stays 0, without an error.
    EXPECT_EQ(FromXmlText<ModelRange>("<model ID=\"4\" SizeX=\"x\"/>").ID, 0);
    // An attribute that is no number falls back to the column's XML default, here 1, and not to 0.
    EXPECT_EQ(FromXmlText<ModelRange>("<model id=\"4\" SizeX=\"x\"/>").SizeX, 1.0f);

    ModelRange emptied = only;
    // The reset of a line without items puts 0 in the sizes, not the 1 that the XML reader would
    // give, so the two kinds of default must not be merged.
    EXPECT_EQ(emptied.FromString("\r"), 0);
    EXPECT_EQ(std::vector<float>({emptied.SizeX, emptied.SizeY, emptied.SizeZ, emptied.LeftPosHeight,
                                  emptied.RightPosHeight}),
              std::vector<float>(5, 0.0f));
    EXPECT_EQ(emptied.ID, 0);

    ModelRange range;
    range.ID = 3;
    range.CenterY = 0.5f;
    range.SizeZ = 2;
    range.RightPosHeight = 1.75f;
    // After the id come three centre values, three sizes and the two heights: 3, then 0,0.5,0,
    // then 0,0,2, then 0,1.75. SizeX and SizeY show the 0 of a row made in code.
    EXPECT_EQ(range.ToString(), "3,0,0.5,0,0,0,2,0,1.75");
    // The first 16 characters reach just past the id attribute. Rows are written as "content"
    // although this table reads "model" elements, and the key keeps its lower-case spelling.
    EXPECT_EQ(XmlOf(range).substr(0, 16), "<content id=\"3\" ");
    // Nine columns of four bytes each, with nothing between them.
    EXPECT_EQ(BinaryOf(range).size(), 36u);
    const ModelRange keyed = FromEx<ModelRange>(ExOf(range));
    EXPECT_EQ(keyed.ID, 3);
    EXPECT_EQ(keyed.RightPosHeight, 1.75f);
    // The keyed form uses "ID" in capitals, unlike the XML attribute "id" of the same column.
    EXPECT_TRUE(ExOf(range).Find("ID"));
    EXPECT_EQ(FromLine<ModelRange>("3,x", 9).CenterX, 0.0f);

    // Two rows that spell the key "ID" both stand under 0: the second is a duplicate.
    ModelRangeDataPool& pool = ModelRangeDataPool::Instance();
    pool.Clear();
    // The result is not compared with Success because a duplicate key is expected here; what
    // matters is that one row remains.
    pool.FromXml("<root><model ID=\"1\" SizeX=\"2\"/><model ID=\"2\" SizeX=\"3\"/></root>", false);
    EXPECT_EQ(pool.Count(), 1);
    ASSERT_TRUE(pool.Get(0));
    pool.Clear();
}

TEST_F(PresentationTablesTest, ModelConfigForms)
{
    ModelConfig model;
    model.ID = 7;
    model.ResKey = 9;
    model.AssetPath = "m/a b";
    EXPECT_EQ(model.ToString(), "7,9,(m/a b)");
    // The two numbers take four bytes each, lowest byte first. The text follows with its length in
    // front: 05, then the five bytes of "m/a b".
    EXPECT_EQ(BinaryOf(model), Hex("07 00 00 00  09 00 00 00  05 6D 2F 61 20 62"));
    EXPECT_EQ(XmlOf(model), "<content ID=\"7\" ResKey=\"9\" AssetPath=\"m/a b\"/>");
    ModelConfig reset = model;
    EXPECT_EQ(reset.FromString("\r"), 0);
    EXPECT_EQ(reset.ResKey, 0);
    EXPECT_EQ(reset.AssetPath, "");
    EXPECT_EQ(FromLine<ModelConfig>("x,2", 3).ID, 0);
    EXPECT_EQ(FromEx<ModelConfig>(ExOf(model)).AssetPath, "m/a b");

    ModelConfigDataPool& pool = ModelConfigDataPool::Instance();
    pool.Clear();
    // This pool takes its rows from "model" elements. The "content" element is passed over without
    // a report, so the load succeeds with key 7 alone.
    EXPECT_EQ(pool.FromXml("<root><model ID=\"7\" ResKey=\"9\"/><content ID=\"8\"/></root>", false),
              LoadResult::Success());
    EXPECT_EQ(pool.GetAllKeys(), std::vector<int32_t>{7});
    pool.Clear();
}

TEST_F(PresentationTablesTest, ModelBonesInEveryForm)
{
    const ModelBoneConfig bones = FromXmlText<ModelBoneConfig>(
        "<bone MathModelID=\"3\"><BoneData BoneType=\"Spine1\" NodePath=\"Bip001/Spine1\"/><Other/>"
        "<BoneData NodePath=\"p\"/><BoneData BoneType=\"Pelvis\"/></bone>");
    EXPECT_EQ(bones.MathModelID, 3);
    ASSERT_EQ(bones.BoneData.size(), 3u);
    EXPECT_EQ(bones.BoneData[0]->BoneType, eModelBoneType::Spine1);
    EXPECT_EQ(bones.BoneData[0]->NodePath, "Bip001/Spine1");
    // In XML a missing BoneType means None, but in the text form an unknown name leaves the type
    // at Head. The two readers do not share a fallback.
    EXPECT_EQ(bones.BoneData[1]->BoneType, eModelBoneType::None);
    EXPECT_EQ(bones.BoneData[2]->NodePath, "");
    EXPECT_EQ(bones.ToString(), "3,((Spine1,(Bip001/Spine1)),(None,(p)),(Pelvis,()))");
    EXPECT_EQ(XmlOf(bones),
              "<content MathModelID=\"3\"><BoneData BoneType=\"Spine1\" NodePath=\"Bip001/Spine1\"/>"
              "<BoneData BoneType=\"None\" NodePath=\"p\"/><BoneData BoneType=\"Pelvis\" "
              "NodePath=\"\"/></content>");
    // Names of members are matched with their case: "spine1" is not Spine1. In XML this throws,
    // whereas the text form carries on.
    EXPECT_ANY_THROW(
        FromXmlText<ModelBoneConfig>("<bone MathModelID=\"3\"><BoneData BoneType=\"spine1\"/></bone>"));

    // Through the text form; an unknown member leaves the entry's type at Head.
    const auto text = FromLine<ModelBoneConfig>(bones.ToString(), 2);
    ASSERT_EQ(text.BoneData.size(), 3u);
    EXPECT_EQ(text.BoneData[2]->BoneType, eModelBoneType::Pelvis);
    EXPECT_EQ(text.BoneData[0]->NodePath, "Bip001/Spine1");
    const auto unknown = FromLine<ModelBoneConfig>("1,((Neck,(n)),())", 2);
    ASSERT_EQ(unknown.BoneData.size(), 2u);
    ASSERT_TRUE(unknown.BoneData[0]);
    EXPECT_EQ(unknown.BoneData[0]->BoneType, eModelBoneType::Head);
    EXPECT_FALSE(unknown.BoneData[1]) << "an empty piece is an absent entry";
    // "()" and a line without items keep the array; the reset empties the id only.
    ModelBoneConfig kept = bones;
    // The id is overwritten with 5 while "()" leaves the three bones in place, so a row that is
    // read into twice can hold the new id together with old bones.
    EXPECT_EQ(kept.FromString("5,()"), 2);
    EXPECT_EQ(kept.BoneData.size(), 3u);
    EXPECT_EQ(kept.FromString("\r"), 0);
    EXPECT_EQ(kept.MathModelID, 0);
    EXPECT_EQ(kept.BoneData.size(), 3u);

    // Binary: an absent entry behind the byte 0; no children give an empty array, count 0.
    ModelBoneConfig withAbsent;
    withAbsent.MathModelID = 2;
    withAbsent.BoneData = {nullptr, bones.BoneData[0]};
    // Id 2 and count 2, then the byte 00 for the absent entry, which has no further bytes. The
    // second entry starts with 01, followed by Spine1 as the number 7 and a path of length 0D, the
    // 13 characters of "Bip001/Spine1".
    const Bytes bytes =
        Hex("02 00 00 00  02 00 00 00  00  01  07 00 00 00  0D 42 69 70 30 30 31 2F 53 70 69 6E 65 31");
    EXPECT_EQ(BinaryOf(withAbsent), bytes);
    const auto back = FromBytes<ModelBoneConfig>(bytes);
    ASSERT_EQ(back.BoneData.size(), 2u);
    EXPECT_FALSE(back.BoneData[0]);
    EXPECT_EQ(back.BoneData[1]->BoneType, eModelBoneType::Spine1);
    // XML cannot express an absent entry. It comes back as a real entry with type None and an
    // empty path, so a trip through XML changes such a row.
    const auto fromXml = FromXmlText<ModelBoneConfig>(XmlOf(withAbsent));
    ASSERT_EQ(fromXml.BoneData.size(), 2u);
    EXPECT_EQ(fromXml.BoneData[0]->BoneType, eModelBoneType::None);
    EXPECT_EQ(fromXml.BoneData[0]->NodePath, "");
    const auto none = FromXmlText<ModelBoneConfig>("<bone MathModelID=\"1\"/>");
    EXPECT_TRUE(none.BoneData.empty());
    EXPECT_EQ(BinaryOf(none), Hex("01 00 00 00  00 00 00 00"));
    // A row whose array was not set writes the same count 0 as one that was read without children.
    EXPECT_EQ(BinaryOf(ModelBoneConfig{}), Hex("00 00 00 00  00 00 00 00"));

    // Keyed: the count under "BoneData_len", the entries under "BoneData_i"; a missing entry is absent.
    CorvaFramework::BinaryExData datas = ExOf(withAbsent);
    ASSERT_TRUE(datas.Find("BoneData_len"));
    EXPECT_EQ(*datas.Find("BoneData_len"), Hex("02 00 00 00"));
    // The entries are numbered from 0, so "BoneData_1" is the second one, the Spine1 bone. Entry 0
    // was absent when the row was written and must stay absent after reading.
    ASSERT_TRUE(datas.Find("BoneData_1"));
    const auto keyed = FromEx<ModelBoneConfig>(datas);
    ASSERT_EQ(keyed.BoneData.size(), 2u);
    EXPECT_FALSE(keyed.BoneData[0]);
    EXPECT_EQ(keyed.BoneData[1]->NodePath, "Bip001/Spine1");
    EXPECT_EQ(*ExOf(ModelBoneConfig{}).Find("BoneData_len"), Hex("00 00 00 00"));

    // The record alone.
    ModelBone bone;
    bone.BoneType = eModelBoneType::wep2;
    EXPECT_EQ(bone.ToString(), "wep2,()");
    // The type is the number of the member in four bytes, here 16, and the empty path becomes
    // length 1 and a blank.
    EXPECT_EQ(BinaryOf(bone), Hex("10 00 00 00  01 20"));
    EXPECT_EQ(ExOf(bone).Find("BoneType")->size(), 4u);

    // A pool load skips the row whose bone names no member and reports it.
    ModelBoneConfigDataPool& pool = ModelBoneConfigDataPool::Instance();
    pool.Clear();
    // The exception for "Neck" costs just its own row: the load catches it, goes on and puts the
    // name into the result's text, while row 1 is kept.
    const LoadResult result =
        pool.FromXml("<root><bone MathModelID=\"1\"><BoneData BoneType=\"Head\"/></bone>"
                     "<bone MathModelID=\"2\"><BoneData BoneType=\"Neck\"/></bone></root>",
                     false);
    ASSERT_TRUE(result.Text().has_value());
    EXPECT_NE(result.Text()->find("Neck"), std::string::npos) << result;
    EXPECT_TRUE(pool.Has(1));
    EXPECT_FALSE(pool.Has(2));
    pool.Clear();
}

TEST_F(PresentationTablesTest, AnimationSettings)
{
    const auto anim = FromXmlText<AnimSetting>("<content Id=\"1\" Name=\"idle\"/>");
    EXPECT_EQ(anim.Speed, 0.0f);
    EXPECT_EQ(anim.WrapMode, eAniamtionWrapMode::Once);
    EXPECT_EQ(anim.Priority, eAnimationPriority::Default);
    // 0.3 has no exact float value, hence the comparison with tolerance. The other defaults are
    // whole numbers and can be compared directly.
    EXPECT_FLOAT_EQ(anim.FadeLength, 0.3f);
    EXPECT_EQ(anim.Sound, 0);
    for (const char* xml : {"<content Id=\"1\" WrapMode=\"once\"/>", "<content Id=\"1\" Priority=\"high\"/>"})
        EXPECT_ANY_THROW(FromXmlText<AnimSetting>(xml)) << xml;

    AnimSetting row;
    row.Id = 2;
    row.ResKey = 5;
    row.Name = "run";
    row.Speed = 1.5f;
    row.WrapMode = eAniamtionWrapMode::PingPong;
    row.Priority = eAnimationPriority::Highest;
    row.FadeLength = 0.25f;
    // 513 is 2 * 256 + 1, so its two bytes differ, 01 02, and a swapped byte order or a column cut
    // to one byte would show.
    row.Sound = 513;
    EXPECT_EQ(row.ToString(), "2,5,(run),1.5,PingPong,Highest,0.25,513");
    EXPECT_EQ(BinaryOf(row),
              Hex("02 00 00 00  05 00 00 00  03 72 75 6E  00 00 C0 3F  04 00 00 00  06 00 00 00"
                  "  00 00 80 3E  01 02"));
    const auto datas = ExOf(row);
    EXPECT_EQ(datas.Find("Sound")->size(), 2u);
    EXPECT_EQ(*datas.Find("WrapMode"), Hex("04 00 00 00"));
    const auto keyed = FromEx<AnimSetting>(datas);
    EXPECT_EQ(keyed.Priority, eAnimationPriority::Highest);
    EXPECT_EQ(keyed.Sound, 513);
    EXPECT_EQ(XmlOf(row), "<content Id=\"2\" ResKey=\"5\" Name=\"run\" Speed=\"1.5\" WrapMode=\"PingPong\" "
                          "Priority=\"Highest\" FadeLength=\"0.25\" Sound=\"513\"/>");

    // Text: a wrong-case member keeps the column; the reset leaves both enumerations and zeroes the fade.
    AnimSetting text = row;
    // Six items for eight columns. "pingpong" does not match, so PingPong stays from the copied
    // row, while "Low" replaces Highest.
    EXPECT_EQ(text.FromString("2,5,(run),1,pingpong,Low"), 8);
    EXPECT_EQ(text.WrapMode, eAniamtionWrapMode::PingPong);
    EXPECT_EQ(text.Priority, eAnimationPriority::Low);
    EXPECT_EQ(text.FromString("\r"), 0);
    EXPECT_EQ(text.FadeLength, 0.0f);
    EXPECT_EQ(text.Name, "");
    // The reset does not touch enumerations, so the values that the previous line left are still
    // there.
    EXPECT_EQ(text.WrapMode, eAniamtionWrapMode::PingPong);
    EXPECT_EQ(text.Priority, eAnimationPriority::Low);
}

TEST_F(PresentationTablesTest, ParticleOverridesWithoutAndWithValues)
{
    const auto bare = FromXmlText<ParticleCfg>("<content Id=\"9\" ResKey=\"4\"/>");
    EXPECT_FALSE(bare.Duration);
    EXPECT_FALSE(bare.Looping);
    EXPECT_FALSE(bare.StartColor);
    // Overrides without a value are written as empty attributes, and reading those gives no value
    // again, so the row survives the trip.
    EXPECT_EQ(XmlOf(bare),
              "<content Id=\"9\" ResKey=\"4\" Material=\"\" Duration=\"\" Looping=\"\" StartDelay=\"\" "
              "StartLifetime=\"\" StartSpeed=\"\" StartColor=\"\"/>");
    EXPECT_FALSE(FromXmlText<ParticleCfg>(XmlOf(bare)).Duration);
    EXPECT_EQ(bare.ToString(), "9,4,(),(),(),(),(),(),()");
    // The id takes eight bytes and ResKey four, then comes the blank for the empty material. The
    // six zero bytes at the end are one marker for each override, from duration to start colour,
    // with nothing behind them.
    EXPECT_EQ(BinaryOf(bare), Hex("09 00 00 00 00 00 00 00  04 00 00 00  01 20  00 00 00 00 00 00"));
    const auto back = FromBytes<ParticleCfg>(BinaryOf(bare));
    // The blank written for an empty text is not removed on reading, so the material is " " after
    // the binary form but "" after the text form.
    EXPECT_EQ(back.Material, " ");
    EXPECT_FALSE(back.StartSpeed);
    EXPECT_EQ(FromLine<ParticleCfg>(bare.ToString(), 9).Material, "");

    // nullopt stands for no override. The two columns treat bad input differently: a duration that
    // is no number becomes an override of 0, whereas a looping word that is not understood gives
    // no override. For looping, any of the numbers tried other than 0 means true.
    const struct
    {
        const char* xml;
        std::optional<float> duration;
        std::optional<bool> looping;
    } cases[] = {
        {"Duration=\"x\"", 0.0f, std::nullopt},
        {"Duration=\"2.5\" Looping=\"TRUE\"", 2.5f, true},
        {"Looping=\"0\"", std::nullopt, false},
        {"Looping=\"3\"", std::nullopt, true},
        {"Looping=\"maybe\"", std::nullopt, std::nullopt},
        {"Looping=\"\"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        const auto row = FromXmlText<ParticleCfg>(std::string("<content Id=\"1\" ") + c.xml + "/>");
        EXPECT_EQ(row.Duration, c.duration);
        EXPECT_EQ(row.Looping, c.looping);
    }
    const auto colour = FromXmlText<ParticleCfg>("<content StartColor=\"1,0.5,0.25\"/>");
    ASSERT_TRUE(colour.StartColor);
    // With three numbers the alpha is 0, not 1, so a colour given without its fourth number is
    // fully transparent.
    EXPECT_EQ(colour.StartColor->a, 0.0f);
    EXPECT_EQ(colour.StartColor->b, 0.25f);
    EXPECT_FALSE(FromXmlText<ParticleCfg>("<content StartColor=\"\"/>").StartColor);

    ParticleCfg full;
    full.Id = 1;
    full.Material = "m";
    full.Duration = 2.5f;
    full.Looping = true;
    full.StartColor = Platform::Engine::Color(1, 0.5f, 0.25f, 1);
    EXPECT_EQ(full.ToString(), "1,0,(m),(2.5),(True),(),(),(),(1,0.5,0.25,1)");
    // An override with a value is the byte 01 followed by the value: 00 00 20 40 is 2.5 and the
    // single byte 01 is true. The three zero bytes are the delay, lifetime and speed that were not
    // set, and the colour closes the row with four floats.
    EXPECT_EQ(BinaryOf(full),
              Hex("01 00 00 00 00 00 00 00  00 00 00 00  01 6D  01 00 00 20 40  01 01  00 00 00"
                  "  01 00 00 80 3F 00 00 00 3F 00 00 80 3E 00 00 80 3F"));
    const auto text = FromLine<ParticleCfg>(full.ToString(), 9);
    EXPECT_EQ(text.Duration, 2.5f);
    EXPECT_EQ(text.Looping, true);
    EXPECT_EQ(text.StartColor, full.StartColor);
    EXPECT_FALSE(text.StartDelay);
    const auto keyed = FromEx<ParticleCfg>(ExOf(full));
    EXPECT_EQ(keyed.Duration, 2.5f);
    EXPECT_EQ(keyed.Looping, true);
    EXPECT_FALSE(keyed.StartSpeed);
    EXPECT_EQ(keyed.StartColor, full.StartColor);

    // A looping item that is neither a number nor a truth word fails the row's read.
    for (const char* line : {"1,0,(m),(2.5),(maybe)", "1,0,(m),(),(1.5.2)"})
    {
        ParticleCfg bad;
        EXPECT_ANY_THROW(bad.FromString(line)) << line;
    }
    EXPECT_EQ(FromLine<ParticleCfg>("1,0,(m),(),(False)", 9).Looping, false);

    // The reset keeps the six overrides.
    ParticleCfg reset = full;
    EXPECT_EQ(reset.FromString("\r"), 0);
    EXPECT_EQ(reset.Material, "");
    EXPECT_EQ(reset.Duration, 2.5f);
}

TEST_F(PresentationTablesTest, ScenePictures)
{
    // The terrain row has no use for "EmptyPicIndex" and passes over it, so the second
    // TerrainPicData element becomes entry 1. MapTileZ is no number and reads as 0.
    const auto terrain = FromXmlText<SceneTerrainPicConfig>(
        "<content SceneName=\"s1\" MapTileX=\"4\" MapTileZ=\"x\"><TerrainPicData Index=\"0\" ResKey=\"t0\"/>"
        "<EmptyPicIndex ResKey=\"9\"/><TerrainPicData Index=\"1\" ResKey=\"t1\"/></content>");
    EXPECT_EQ(terrain.MapTileX, 4);
    EXPECT_EQ(terrain.MapTileZ, 0);
    ASSERT_EQ(terrain.TerrainPicData.size(), 2u);
    EXPECT_EQ(terrain.TerrainPicData[1]->ResKey, "t1");
    EXPECT_EQ(terrain.ToString(), "(s1),4,0,((0,(t0)),(1,(t1)))");
    EXPECT_EQ(BinaryOf(terrain),
              Hex("02 73 31  04 00 00 00  00 00 00 00  02 00 00 00  01 00 00 00 00 02 74 30"
                  "  01 01 00 00 00 02 74 31"));
    const auto back = FromBytes<SceneTerrainPicConfig>(BinaryOf(terrain));
    ASSERT_EQ(back.TerrainPicData.size(), 2u);
    EXPECT_EQ(back.TerrainPicData[0]->ResKey, "t0");

    // Unlike the terrain row, the shelter row collects both kinds of children, each in its own
    // list. A picture without an Index gets 0.
    const auto shelter =
        FromXmlText<SceneShelterPicConfig>("<content SceneName=\"s1\"><EmptyPicIndex Index=\"2\" "
                                           "ResKey=\"17\"/><TerrainPicData ResKey=\"p\"/></content>");
    ASSERT_EQ(shelter.TerrainPicData.size(), 1u);
    ASSERT_EQ(shelter.EmptyPicIndex.size(), 1u);
    EXPECT_EQ(shelter.EmptyPicIndex[0]->ResKey, "17");
    // The terrain pictures are written before the empty ones, although the XML gave them the other
    // way round: the order of the columns decides, not that of the elements.
    EXPECT_EQ(BinaryOf(shelter),
              Hex("02 73 31  01 00 00 00  01 00 00 00 00 01 70  01 00 00 00  01 02 00 00 00 02 31 37"));
    const auto empty = FromXmlText<SceneShelterPicConfig>("<content SceneName=\"s2\"/>");
    EXPECT_TRUE(empty.TerrainPicData.empty());
    EXPECT_EQ(BinaryOf(empty), Hex("02 73 32  00 00 00 00  00 00 00 00"));
    const auto keyed = FromEx<SceneShelterPicConfig>(ExOf(shelter));
    ASSERT_EQ(keyed.EmptyPicIndex.size(), 1u);
    EXPECT_EQ(keyed.EmptyPicIndex[0]->Index, 2);

    SceneLogic logic;
    logic.Name = "s1";
    logic.LogicResKey = 3;
    logic.MapMD5 = "ab";
    EXPECT_EQ(logic.ToString(), "(s1),3,(),(),(),0,(),(ab),()");
    // Empty texts take two bytes and the unset number four, so the position of MapMD5, 02 61 62,
    // depends on all columns in front of it being written.
    EXPECT_EQ(BinaryOf(logic),
              Hex("02 73 31  03 00 00 00  01 20  01 20  01 20  00 00 00 00  01 20  02 61 62  01 20"));
    EXPECT_EQ(FromEx<SceneLogic>(ExOf(logic)).MapMD5, "ab");

    // A repeated scene name keeps one row.
    SceneTerrainPicConfigDataPool& pool = SceneTerrainPicConfigDataPool::Instance();
    pool.Clear();
    pool.FromXml("<root><content SceneName=\"a\" MapTileX=\"1\"/><content SceneName=\"a\" MapTileX=\"2\"/>"
                 "<content SceneName=\"b\" MapTileX=\"0\"/></root>",
                 false);
    EXPECT_EQ(pool.Count(), 2);
    ASSERT_TRUE(pool.Get("b"));
    EXPECT_EQ(pool.Get("b")->MapTileX, 0);
    pool.Clear();
}

TEST_F(PresentationTablesTest, TweensAndFonts)
{
    const auto tween = FromXmlText<GUITweenInfo>(
        "<content Key=\"pop\"><Tween Type=\"DOScale\" Duration=\"0.2\" To=\"(1, 1, 1)\"/>"
        "<Tween Type=\"DOGroupAlpha\" Duration=\"0.5\" To=\"(0, 0, 0)\" LoopType=\"PingPong\"/></content>");
    ASSERT_EQ(tween.Tween.size(), 2u);
    EXPECT_EQ(tween.Tween[0]->Type, GUITweenType::DOScale);
    EXPECT_EQ(tween.Tween[0]->LoopType, UITweenerStyle::Once);
    EXPECT_EQ(tween.Tween[1]->Type, GUITweenType::DOGroupAlpha);
    EXPECT_EQ(tween.Tween[1]->LoopType, UITweenerStyle::PingPong);
    EXPECT_TRUE(FromXmlText<GUITweenInfo>("<content Key=\"none\"/>").Tween.empty());
    // A step must name its type: without it the read throws. A missing loop type, on the other
    // hand, falls back to Once.
    EXPECT_ANY_THROW(FromXmlText<GUITweenInfo>("<content Key=\"k\"><Tween Duration=\"1\"/></content>"));
    GUITweenInfo absent;
    absent.Key = "k";
    absent.Tween = {nullptr};
    // Key "k", count 1 and then the byte 00 for the step that is a null pointer. Writing must not
    // follow that pointer.
    EXPECT_EQ(BinaryOf(absent), Hex("01 6B  01 00 00 00  00"));

    GUITweenInfoDataPool& tweens = GUITweenInfoDataPool::Instance();
    tweens.Clear();
    const LoadResult result =
        tweens.FromXml("<root><content Key=\"a\"/><content Key=\"b\"><Tween/></content></root>", false);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_TRUE(tweens.Has("a"));
    EXPECT_FALSE(tweens.Has("b"));
    tweens.Clear();

    FontFile font;
    font.font = "system";
    font.ResKey = 12;
    EXPECT_EQ(XmlOf(font), "<content font=\"system\" ResKey=\"12\" Text=\"\"/>");
    // Length 6 and "system", then 12 as 0C in four bytes, then a blank for the empty text.
    EXPECT_EQ(BinaryOf(font), Hex("06 73 79 73 74 65 6D  0C 00 00 00  01 20"));
    EXPECT_EQ(font.ToString(), "(system),12,()");
    EXPECT_EQ(FromXmlText<FontFile>("<content font=\"a\" ResKey=\"x\"/>").ResKey, 0);
    FontFileDataPool& fonts = FontFileDataPool::Instance();
    EXPECT_EQ(fonts.Path(), "../../Config/FrameworkSetting/FontFiles.xml");
    fonts.Clear();
    fonts.FromXml("<root><content font=\"system\" ResKey=\"12\"/></root>", false);
    ASSERT_TRUE(fonts.Get("system"));
    EXPECT_EQ(fonts.Get("system")->ResKey, 12);
    fonts.Clear();
}

// Border and pivot numbers keep one decimal digit; rect numbers come back as they were.
TEST_F(PresentationTablesTest, AtlasSpriteNumbers)
{
    const auto atlas = FromXmlText<GUIAtlas>(
        "<content Key=\"1\" Type=\"Picture\"><Sprites border=\"(2.25, 0, 0, 1)\" pivot=\"(0.25,0.5)\" "
        "rect=\"(1,2,30,31)\"/></content>");
    ASSERT_EQ(atlas.Sprites.size(), 1u);
    EXPECT_FALSE(atlas.Sprites[0].name.has_value());
    EXPECT_EQ(atlas.Sprites[0].border.x, 2.25f);
    const std::string xml = XmlOf(atlas);
    EXPECT_NE(xml.find("rect=\"(1,2,30,31)\""), std::string::npos) << xml;
    const auto again = FromXmlText<GUIAtlas>(xml);
    // The border was written with one decimal digit, so 2.25 cannot come back. The check says just
    // that it changed, and does not depend on whether the writer rounds up or down.
    EXPECT_NE(again.Sprites[0].border.x, 2.25f);
    EXPECT_EQ(again.Sprites[0].rect, atlas.Sprites[0].rect);
    // A sprite without a name has no binary form; with one its border is rounded there too.
    EXPECT_ANY_THROW(BinaryOf(atlas));
    GUIAtlas named = atlas;
    // The list is built anew from a copy of the sprite, so that naming it on the next line changes
    // this row and leaves atlas without a name.
    named.Sprites = {atlas.Sprites[0]};
    named.Sprites[0].name = "n";
    const auto bytes = FromBytes<GUIAtlas>(BinaryOf(named));
    EXPECT_NE(bytes.Sprites[0].border.x, 2.25f);
    EXPECT_EQ(bytes.Sprites[0].name, "n");

    GUIAtlas text;
    // The type is set beforehand so that it can be seen to survive: "Nope" names no type and keeps
    // Font, and so does the reset below, which empties the extension.
    text.Type = CorvaFramework::AssetType::Font;
    EXPECT_EQ(text.FromString("3,(e),(v),Nope"), 9);
    EXPECT_EQ(text.Type, CorvaFramework::AssetType::Font);
    EXPECT_EQ(text.FromString("\r"), 0);
    EXPECT_EQ(text.Type, CorvaFramework::AssetType::Font);
    EXPECT_EQ(text.Extension, "");
}

} // namespace
} // namespace TablesTest
