// The dynamic scene item record in its four forms, where the row generator's rules meet the item's own
// cases, and the run-time copy the loaders make of it.

#include <pugixml.hpp>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/serialization/IData.h"
#include "game/world/scene/DynamicSceneObj.h"
#include "tables/scenes.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::DynamicSceneObj;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// Builds one sample scene item and sends it through the binary, XML, keyed and text forms, then
// through the copy constructor of DynamicSceneObj. The tests start from this same record, so the
// literals they expect, such as the zones 2 and 5, come from here. Reading back goes into a fresh
// item, except for the text form, which is read over a filled one to show what a short text leaves
// alone.
SceneDynamicItemData Sample()
{
    SceneDynamicItemData item;
    item.Index = 3;
    item.m_ObjName = "tree";
    item.m_Active = true;
    item.m_Layer = 9;
    item.m_Position = Vector3(1.5f, 0, -2);
    item.m_Scale = Vector3(1, 1, 1);
    // The key is text even though it reads as a negative number, so the comparisons below need the
    // minus sign and the digits back unchanged.
    item.m_TemplateKey = "-1980040093";
    item.m_Radius = 0.75f;
    item.m_Static = true;
    item.m_Distance = 4;
    item.m_ZoneIndex = {2, 5};
    item.ItemRefPoint = Vector2(7, 8);
    return item;
}

TEST(SceneDynamicItemData, EveryFormRoundTripsTheTemplateKeyAndTheZones)
{
    const SceneDynamicItemData item = Sample();
    CorvaFramework::BinaryWriter writer;
    item.ToBinary(writer);
    SceneDynamicItemData binary;
    CorvaFramework::BinaryReader reader(writer.Bytes());
    binary.FromBinary(reader);
    // Nothing may be left over: a field written but not read back would leave bytes here even if
    // the compared fields matched.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(binary.m_TemplateKey, "-1980040093");
    EXPECT_EQ(binary.m_ZoneIndex, item.m_ZoneIndex);

    pugi::xml_document doc;
    auto element = doc.append_child("Item");
    item.ToXml(element);
    EXPECT_STREQ(element.attribute("m_TemplateKey").value(), "-1980040093");
    // The key is an attribute of the element, but the zones are child elements, one for each
    // entry, so {2, 5} gives two.
    EXPECT_EQ(std::distance(element.children("m_ZoneIndex").begin(), element.children("m_ZoneIndex").end()), 2);
    SceneDynamicItemData xml;
    xml.FromXml(element);
    EXPECT_EQ(xml.m_TemplateKey, item.m_TemplateKey);
    EXPECT_EQ(xml.m_ZoneIndex, item.m_ZoneIndex);

    CorvaFramework::BinaryExData keyed;
    item.ToBinaryEx(keyed);
    SceneDynamicItemData fromKeyed;
    fromKeyed.FromBinaryEx(keyed);
    EXPECT_EQ(fromKeyed.m_TemplateKey, item.m_TemplateKey);
    EXPECT_EQ(fromKeyed.m_ZoneIndex, item.m_ZoneIndex);

    const std::string line = item.ToString();
    EXPECT_NE(line.find(",(-1980040093),0.75,True,4,(2,5),(7,8)"), std::string::npos) << line;
}

TEST(SceneDynamicItemData, NoZonesAnEmptyNameAndAShortText)
{
    SceneDynamicItemData item = Sample();
    item.m_ZoneIndex.clear();
    item.m_ObjName.clear();
    EXPECT_NE(item.ToString().find(",()"), std::string::npos);
    CorvaFramework::BinaryWriter writer;
    item.ToBinary(writer);
    SceneDynamicItemData back;
    CorvaFramework::BinaryReader reader(writer.Bytes());
    back.FromBinary(reader);
    // An empty name does not survive the binary form: it comes back as a single space, while an
    // empty zone list stays empty.
    EXPECT_EQ(back.m_ObjName, " ");
    EXPECT_TRUE(back.m_ZoneIndex.empty());

    SceneDynamicItemData text = Sample();
    // Three values replace the index, name and active flag; the later fields keep what Sample gave
    // them. The result 13 is neither the 15 characters of the text nor its three values.
    EXPECT_EQ(text.FromString("11,(rock),False"), 13);
    EXPECT_EQ(text.Index, 11);
    EXPECT_EQ(text.m_ObjName, "rock");
    EXPECT_FALSE(text.m_Active);
    EXPECT_EQ(text.m_Layer, 9);
    EXPECT_EQ(text.m_TemplateKey, "-1980040093");
    EXPECT_EQ(text.m_ZoneIndex, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(text.FromString(""), 0);
    // An empty text returns 0 and changes nothing, so the index is still the 11 read by the call
    // before.
    EXPECT_EQ(text.Index, 11);
}

TEST(DynamicSceneObj, TheCopyTakesEveryFieldButTheIndex)
{
    const SceneDynamicItemData item = Sample();
    DynamicSceneObj copy(item);
    EXPECT_EQ(copy.m_ObjName, "tree");
    EXPECT_TRUE(copy.m_Active);
    EXPECT_EQ(copy.m_Layer, 9);
    EXPECT_EQ(copy.m_Position, item.m_Position);
    EXPECT_EQ(copy.m_TemplateKey, item.m_TemplateKey);
    EXPECT_EQ(copy.m_Radius, 0.75f);
    EXPECT_TRUE(copy.m_Static);
    EXPECT_EQ(copy.m_Distance, 4.0f);
    EXPECT_EQ(copy.m_ZoneIndex, item.m_ZoneIndex);
    EXPECT_EQ(copy.ItemRefPoint, item.ItemRefPoint);
    EXPECT_TRUE(copy.m_LightMaps.empty());
    // Copying the record creates no scene object; GO is still unset afterwards.
    EXPECT_FALSE(copy.GO);
    DynamicSceneObj fresh;
    EXPECT_TRUE(fresh.m_Active);
    // A default object has layer -1, unlike the copy, which took 9 from the record.
    EXPECT_EQ(fresh.m_Layer, -1);
}

} // namespace
