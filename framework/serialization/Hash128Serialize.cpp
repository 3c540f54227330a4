#include "framework/serialization/Hash128Serialize.h"

#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/engine/math/Hash128.h"

namespace CorvaFramework
{

using Platform::Engine::Hash128;
using Platform::Runtime::Boxed;

namespace
{

std::string TextOf(const Boxed& data)
{
    return data.Get<Hash128>().ToString();
}

Boxed Make(std::string_view text)
{
    return Boxed::From(Hash128::Parse(text));
}

} // namespace

void Hash128Serialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    XmlIOUtility::Write(xml, "value", TextOf(data));
}

Boxed Hash128Serialize::FromXml(pugi::xml_node xml) const
{
    return Make(XmlIOUtility::ReadString(xml, "value").value_or(std::string()));
}

void Hash128Serialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    bw.WriteString(TextOf(data));
}

Boxed Hash128Serialize::FromBinary(BinaryReader& br) const
{
    return Make(br.ReadString());
}

std::string Hash128Serialize::ToString(const Boxed& data) const
{
    return TextOf(data);
}

Boxed Hash128Serialize::FromString(std::string_view text) const
{
    return Make(text);
}

void Hash128Serialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    datas = SerializeBytes::Bytes(TextOf(data));
}

Boxed Hash128Serialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    return Make(SerializeBytes::Text(datas));
}

} // namespace CorvaFramework
