/*
 * Converts a boxed Color32 to XML attributes, raw bytes, comma text and keyed record bytes, and
 * back. Both directions go through an array of four bytes in the order r, g, b, a: writers unpack
 * the value with Channels, and readers fill such an array and box it with Make. That shared order
 * is what lets each reader undo its writer, so a change to it changes the stored data in all four
 * forms.
 */
#include "framework/serialization/Color32Serialize.h"

#include <array>

#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/engine/math/Color32.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Engine::Color32;
using Platform::Runtime::Boxed;

namespace
{

// Indexed in step with the array from Channels, so the names must stay in that order.
constexpr std::array<const char*, 4> kNames{"r", "g", "b", "a"};

std::array<uint8_t, 4> Channels(const Boxed& data)
{
    const Color32 c = data.Get<Color32>();
    return {c.r, c.g, c.b, c.a};
}

Boxed Make(const std::array<uint8_t, 4>& c)
{
    return Boxed::From(Color32(c[0], c[1], c[2], c[3]));
}

} // namespace

void Color32Serialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    const auto channels = Channels(data);
    for (size_t i = 0; i < channels.size(); ++i)
    {
        XmlIOUtility::Write(xml, kNames[i], channels[i]);
    }
}

Boxed Color32Serialize::FromXml(pugi::xml_node xml) const
{
    std::array<uint8_t, 4> channels{};
    for (size_t i = 0; i < channels.size(); ++i)
    {
        // Each attribute falls back by itself, so a colour without a readable "a" comes back with
        // alpha 0, not 255.
        channels[i] = XmlIOUtility::ReadByte(xml, kNames[i], 0);
    }
    return Make(channels);
}

void Color32Serialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    for (const uint8_t channel : Channels(data))
    {
        bw.WriteByte(channel);
    }
}

Boxed Color32Serialize::FromBinary(BinaryReader& br) const
{
    std::array<uint8_t, 4> channels{};
    for (uint8_t& channel : channels)
    {
        channel = br.ReadByte();
    }
    return Make(channels);
}

std::string Color32Serialize::ToString(const Boxed& data) const
{
    const auto c = Channels(data);
    return Platform::Runtime::ToString(c[0]) + "," + Platform::Runtime::ToString(c[1]) + "," +
           Platform::Runtime::ToString(c[2]) + "," + Platform::Runtime::ToString(c[3]);
}

Boxed Color32Serialize::FromString(std::string_view text) const
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    // The check comes before the indexing below; items after the fourth are ignored, so
    // "1,2,3,4,5" reads as 1, 2, 3, 4.
    if (items.size() < 4)
    {
        throw Platform::Runtime::FormatException("text " + std::string(text) +
                                                 " holds fewer than four channels");
    }
    std::array<uint8_t, 4> channels{};
    for (size_t i = 0; i < channels.size(); ++i)
    {
        channels[i] = Platform::Runtime::Parse<uint8_t>(items[i]);
    }
    return Make(channels);
}

void Color32Serialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    const auto c = Channels(data);
    // Value1 to Value4 carry r, g, b, a, and FromBinaryEx takes them back in the same order.
    auto record = std::make_shared<CColor32>();
    record->Value1 = c[0];
    record->Value2 = c[1];
    record->Value3 = c[2];
    record->Value4 = c[3];
    datas = BinaryExRecords::ToBytes(Boxed::From(record));
}

Boxed Color32Serialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    const auto record = BinaryExRecords::FromBytes<CColor32>(datas);
    return Make({record->Value1, record->Value2, record->Value3, record->Value4});
}

} // namespace CorvaFramework
