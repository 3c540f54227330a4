/*
 * Boxes the colour of a key and hands it to the hub, so that the colour's format is kept in one
 * place, and handles the time itself as a plain float. Stream and text both put the colour first
 * and the time second, and the readers depend on that order. The keyed byte form goes through
 * ToString and FromString, so a change to the text changes those bytes as well.
 */
#include "framework/serialization/GradientColorKeySerialize.h"

#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/engine/math/Gradient.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Engine::Color;
using Platform::Engine::GradientColorKey;
using Platform::Runtime::Boxed;

namespace
{

std::string ColorText(const GradientColorKey& key)
{
    return DataSerializeUtil::ToString(Boxed::From(key.color));
}

} // namespace

void GradientColorKeySerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    const auto key = data.Get<GradientColorKey>();
    XmlIOUtility::Write(xml, "color", ColorText(key));
    XmlIOUtility::Write(xml, "time", key.time);
}

Boxed GradientColorKeySerialize::FromXml(pugi::xml_node xml) const
{
    const std::optional<std::string> color = XmlIOUtility::ReadString(xml, "color");
    return Boxed::From(GradientColorKey(DataSerializeUtil::FromString<Color>(color),
                                        XmlIOUtility::ReadSingle(xml, "time", 0.0f)));
}

void GradientColorKeySerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    const auto key = data.Get<GradientColorKey>();
    DataSerializeUtil::ToBinary(Boxed::From(key.color), bw);
    bw.WriteSingle(key.time);
}

Boxed GradientColorKeySerialize::FromBinary(BinaryReader& br) const
{
    // Read in its own statement because C++ does not fix the order in which constructor arguments
    // are evaluated; with both reads inside the call, the time could be taken before the colour.
    const Color color = DataSerializeUtil::FromBinary<Color>(br);
    return Boxed::From(GradientColorKey(color, br.ReadSingle()));
}

std::string GradientColorKeySerialize::ToString(const Boxed& data) const
{
    const auto key = data.Get<GradientColorKey>();
    // The parentheses hold the colour's own commas together: a text such as "(1,0,0,1),0.5" comes
    // back in FromString as item 0 for the colour and item 1 for the time.
    return "(" + ColorText(key) + ")," + Platform::Runtime::ToString(key.time);
}

// No item at all (the empty text) makes a white key; an empty colour item a zero colour.
Boxed GradientColorKeySerialize::FromString(std::string_view text) const
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    const Color color = items.empty() ? Color::white() : DataSerializeUtil::FromString<Color>(items[0]);
    return Boxed::From(GradientColorKey(color, StringParseUtility::FloatParseListString(items, 1, 0.0f)));
}

void GradientColorKeySerialize::ToBinaryEx(const Boxed& data,
                                           std::optional<std::vector<uint8_t>>& datas) const
{
    datas = SerializeBytes::Bytes(ToString(data));
}

Boxed GradientColorKeySerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    return FromString(SerializeBytes::Text(datas));
}

} // namespace CorvaFramework
