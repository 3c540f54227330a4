/*
 * Unboxes a float and writes it out in one of four forms, or reads it back into a new box. The
 * attribute and the text share the fallback 0.0f, while the stream and the keyed bytes both hold
 * the number as WriteSingle lays it out, with no text step between.
 */
#include "framework/serialization/FloatSerialize.h"

#include <bit>

#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

void FloatSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    XmlIOUtility::Write(xml, "value", data.Get<float>());
}

Boxed FloatSerialize::FromXml(pugi::xml_node xml) const
{
    return XmlIOUtility::ReadSingle(xml, "value", 0.0f);
}

void FloatSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    bw.WriteSingle(data.Get<float>());
}

Boxed FloatSerialize::FromBinary(BinaryReader& br) const
{
    return br.ReadSingle();
}

std::string FloatSerialize::ToString(const Boxed& data) const
{
    return Platform::Runtime::ToString(data.Get<float>());
}

Boxed FloatSerialize::FromString(std::string_view text) const
{
    return StringParseUtility::FloatParse(text, 0.0f);
}

void FloatSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    BinaryWriter writer;
    writer.WriteSingle(data.Get<float>());
    datas = writer.TakeBytes();
}

Boxed FloatSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    // Four bytes is the width of the one ReadSingle that follows, so the minimum is asked for
    // before the reader is built over the block.
    BinaryReader reader(SerializeBytes::AtLeast(datas, 4));
    return reader.ReadSingle();
}

} // namespace CorvaFramework
