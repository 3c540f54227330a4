// The camera setting record in its four forms and its script face: a new record's text, a text with
// unreadable items, arrays read back empty, round trips of filled and empty records, and the same record
// made, filled, read back and carried through its other forms by a real LuaJIT state with the game's
// bindings.

#include "tables/world.h"

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "game/script/GameBindings.h"
#include "platform/lua/LuaState.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Every field differs from its value in a new record, so a form that drops a field shows up in the
// comparison.
CameraData Filled()
{
    CameraData data;
    data.Position = {1.5f, -2.0f, 30.25f};
    data.Rotation = {45.0f, 0.0f, -90.0f};
    data.Orthographic = true;
    data.FarClipPlane = 1000.0f;
    data.NearClipPlane = 0.3f;
    data.OrthographicSize = 5.12f;
    data.FieldOfView = 60.0f;
    return data;
}

// Compares the floats exactly, since each form has to give back the same value and not a close
// one. EXPECT is used so that one run reports all differing fields.
void ExpectSame(const CameraData& a, const CameraData& b)
{
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.Rotation, b.Rotation);
    EXPECT_EQ(a.Orthographic, b.Orthographic);
    EXPECT_EQ(a.FarClipPlane, b.FarClipPlane);
    EXPECT_EQ(a.NearClipPlane, b.NearClipPlane);
    EXPECT_EQ(a.OrthographicSize, b.OrthographicSize);
    EXPECT_EQ(a.FieldOfView, b.FieldOfView);
}

// Pins how the text is written and how it is read over existing values: which items overwrite a
// field, which turn into zero, and which leave the field alone.
TEST(CameraDataTest, TheTextFormOfANewRecordAndOfUnreadableItems)
{
    CameraData data;
    EXPECT_EQ(data.ToString(), "(),(),False,0,0,0,0");
    EXPECT_EQ(Filled().ToString(), "(1.5,-2,30.25),(45,0,-90),True,1000,0.3,5.12,60");

    data = Filled();
    // Empty text reads no item and returns 0, and the record keeps all its values.
    EXPECT_EQ(data.FromString(""), 0);
    ExpectSame(data, Filled());
    // The result is 7, the number of fields, although the text has just four items. The unreadable
    // "x" turns the flag from True to False and "abc" turns 1000 into 0.
    EXPECT_EQ(data.FromString("(1,2),(3),x,abc"), 7);
    EXPECT_EQ(data.Position, (std::vector<float>{1, 2}));
    EXPECT_EQ(data.Rotation, (std::vector<float>{3}));
    EXPECT_FALSE(data.Orthographic);
    EXPECT_EQ(data.FarClipPlane, 0.0f);
    EXPECT_EQ(data.NearClipPlane, 0.3f) << "missing items leave their fields";
    EXPECT_EQ(data.FieldOfView, 60.0f);
    // The two inner lists behave differently: "()" leaves {1, 2} in place, while "(y,2)" replaces
    // the array, with 0 for the unreadable y.
    EXPECT_EQ(data.FromString("(),(y,2)"), 7);
    EXPECT_EQ(data.Position, (std::vector<float>{1, 2})) << "an empty inner list keeps the array";
    EXPECT_EQ(data.Rotation, (std::vector<float>{0, 2}));
}

// Sends a filled and an empty record through text, XML, binary and keyed bytes, and compares each
// result with its source.
TEST(CameraDataTest, EveryFormRoundTripsAFilledAndAnEmptyRecord)
{
    for (const CameraData& source : {Filled(), CameraData()})
    {
        SCOPED_TRACE(source.ToString());
        // The text target starts out new, because an empty inner list keeps the old array; a
        // filled target would not become equal to the empty source.
        CameraData fromText;
        EXPECT_EQ(fromText.FromString(source.ToString()), 7);
        ExpectSame(fromText, source);

        pugi::xml_document document;
        pugi::xml_node node = document.append_child("content");
        source.ToXml(node);
        // Here and in the two binary forms the target starts out filled, so the empty source
        // passes only if reading really clears the old arrays and values.
        CameraData fromXml = Filled();
        fromXml.FromXml(node);
        ExpectSame(fromXml, source);

        CorvaFramework::BinaryWriter writer;
        source.ToBinary(writer);
        CorvaFramework::BinaryReader reader(writer.Bytes());
        CameraData fromBinary = Filled();
        fromBinary.FromBinary(reader);
        ExpectSame(fromBinary, source);
        // Nothing is left over, so reading consumes exactly the bytes that writing produced.
        EXPECT_EQ(reader.Remaining(), 0u);

        CorvaFramework::BinaryExData keyed;
        source.ToBinaryEx(keyed);
        CameraData fromKeyed = Filled();
        fromKeyed.FromBinaryEx(keyed);
        ExpectSame(fromKeyed, source);
    }
}

TEST(CameraDataTest, TheBinaryFormCountsEachArrayAndRefusesCountsPastItsBytes)
{
    CameraData data = Filled();
    // An emptied array still writes its count of 0, which is how the reader knows to clear the
    // Rotation of a filled target.
    data.Rotation.clear();
    CorvaFramework::BinaryWriter writer;
    data.ToBinary(writer);
    // int32 3, three floats, int32 0, one byte, four floats.
    EXPECT_EQ(writer.Bytes().size(), 4u + 12u + 4u + 1u + 16u);
    CorvaFramework::BinaryReader reader(writer.Bytes());
    CameraData read = Filled();
    read.FromBinary(reader);
    EXPECT_TRUE(read.Rotation.empty());
    EXPECT_EQ(read.Position, data.Position);

    std::vector<uint8_t> hostile = writer.Bytes();
    // The first four bytes are the count of Position, lowest byte first. FF FF FF 7F makes it
    // 2147483647, far more floats than the 37 bytes can hold.
    hostile[0] = 0xFF;
    hostile[1] = 0xFF;
    hostile[2] = 0xFF;
    hostile[3] = 0x7F;
    CorvaFramework::BinaryReader bad(hostile);
    CameraData refused;
    // The read has to throw before anything is stored, so the array of the new record is still
    // empty afterwards.
    EXPECT_ANY_THROW(refused.FromBinary(bad));
    EXPECT_TRUE(refused.Position.empty());
}

// Uses the record from Lua alone: plain tables are assigned to the arrays, and the results come
// back joined by "|" in one string.
TEST(CameraDataTest, ScriptsMakeFillAndReadARecord)
{
    Platform::Lua::LuaState state;
    CorvaGame::BindGameDescription(state);
    const auto text = state.DoStringAndReturn<std::string>(R"(
        local data = CameraData.New()
        local empty = data:ToString()
        data.Position = {1, 2, 3}
        data.FieldOfView = 45
        data.Orthographic = true
        local filled = data:ToString()
        local read = data:FromString("(4),(5,6),False,7,8,9,10")
        return empty .. "|" .. filled .. "|" .. read .. "|" .. data.Rotation[2] .. "," .. data.NearClipPlane
    )", "camera");
    ASSERT_TRUE(text.has_value());
    // The last two parts come from the text read in the script. Rotation[2] is 6, since Lua counts
    // from 1 in (5,6), and the items 7,8,9,10 fill far plane, near plane, size and view angle, so
    // NearClipPlane is 8.
    EXPECT_EQ(*text, "(),(),False,0,0,0,0|(1,2,3),(),True,0,0,0,45|7|6,8");
}

// Each form is passed straight from the record that wrote it to a new record that reads it, so the
// script needs no knowledge of the format.
TEST(CameraDataTest, ScriptsCarryARecordThroughItsXmlBinaryAndKeyedByteForms)
{
    Platform::Lua::LuaState state;
    CorvaGame::BindGameDescription(state);
    const char* script = R"(
        local data = CameraData.New()
        data.Position = {1, 2, 3}
        data.FieldOfView = 45
        data.Orthographic = true
        local xml = CameraData.New()
        xml:FromXml(data:ToXml())
        local binary = CameraData.New()
        binary:FromBinary(data:ToBinary())
        local keyed = CameraData.New()
        keyed:FromBinaryEx(data:ToBinaryEx())
        return xml:ToString() .. "|" .. binary:ToString() .. "|" .. keyed:ToString() .. "|" ..
            type(data:ToBinary()) .. "," .. type(data:ToBinaryEx())
    )";
    const auto text = state.DoStringAndReturn<std::string>(script, "camera forms");
    ASSERT_TRUE(text.has_value());
    // The three copies have to print the same text as the source. The final part shows that both
    // byte forms reach the script as Lua tables, not as strings.
    EXPECT_EQ(*text,
              "(1,2,3),(),True,0,0,0,45|(1,2,3),(),True,0,0,0,45|(1,2,3),(),True,0,0,0,45|table,table");
}

} // namespace
