#include "framework/serialization/TextValueSerialize.h"

#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/XmlIOUtility.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

void TextValueSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    XmlIOUtility::Write(xml, "value", TextOf(data));
}

Boxed TextValueSerialize::FromXml(pugi::xml_node xml) const
{
    return FromXmlText(XmlIOUtility::ReadString(xml, "value"));
}

Boxed TextValueSerialize::FromXmlText(const std::optional<std::string>& text) const
{
    return FromText(text.value_or(std::string()));
}

void TextValueSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    bw.WriteString(TextOf(data));
}

Boxed TextValueSerialize::FromBinary(BinaryReader& br) const
{
    return FromText(br.ReadString());
}

std::string TextValueSerialize::ToString(const Boxed& data) const
{
    return TextOf(data);
}

Boxed TextValueSerialize::FromString(std::string_view text) const
{
    return FromText(text);
}

void TextValueSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    datas = SerializeBytes::Bytes(TextOf(data));
}

Boxed TextValueSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    return FromText(SerializeBytes::Text(datas));
}

} // namespace CorvaFramework
