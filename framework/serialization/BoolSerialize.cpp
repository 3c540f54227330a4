/*
 * Converts a boxed bool to and from an XML attribute, a stream byte, text and a one-byte keyed
 * form. Each method stands alone and no state is kept.
 */
#include "framework/serialization/BoolSerialize.h"

#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

void BoolSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    XmlIOUtility::Write(xml, "value", data.Get<bool>());
}

Boxed BoolSerialize::FromXml(pugi::xml_node xml) const
{
    return XmlIOUtility::ReadBoolean(xml, "value", false);
}

void BoolSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    bw.WriteBoolean(data.Get<bool>());
}

Boxed BoolSerialize::FromBinary(BinaryReader& br) const
{
    return br.ReadBoolean();
}

std::string BoolSerialize::ToString(const Boxed& data) const
{
    return Platform::Runtime::ToString(data.Get<bool>());
}

Boxed BoolSerialize::FromString(std::string_view text) const
{
    return DataSerializeUtil::BoolParse(text);
}

void BoolSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    // The braces matter: they make a vector holding this one byte, while parentheses would take
    // the 0 or 1 as a length.
    datas = std::vector<uint8_t>{static_cast<uint8_t>(data.Get<bool>() ? 1 : 0)};
}

Boxed BoolSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    // Only the first byte counts, so 2 reads as true and any bytes after it are ignored.
    return SerializeBytes::AtLeast(datas, 1)[0] != 0;
}

} // namespace CorvaFramework
