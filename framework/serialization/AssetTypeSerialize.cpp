/*
 * Converts enum values of the one type given at construction, by member name in text and by number
 * in keyed bytes. Both writing paths take the number through ValueOf, which refuses a box of
 * another type.
 */
#include "framework/serialization/AssetTypeSerialize.h"

#include <stdexcept>

#include "framework/serialization/EnumValueText.h"
#include "framework/serialization/SerializeBytes.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

int64_t AssetTypeSerialize::ValueOf(const Boxed& data) const
{
    // Types are compared by address, so the box must carry the very TypeInfo this serializer was
    // built with.
    if (data.Type() != &m_Type)
    {
        throw Platform::Runtime::BoxedCastError("AssetTypeSerialize serves " + m_Type.FullName());
    }
    return *data.AsEnum();
}

std::string AssetTypeSerialize::TextOf(const Boxed& data) const
{
    const int64_t value = ValueOf(data);
    const auto* member = m_Type.FindEnumMember(value);
    // A value without a member is written as its number. FromText matches names only, so that text
    // reads back as 0.
    return member != nullptr ? member->name : EnumValueText::Number(m_Type, value);
}

// Only an exact member name counts; anything else is Unknown.
Boxed AssetTypeSerialize::FromText(std::string_view text) const
{
    const auto* member = m_Type.FindEnumMember(text);
    return Boxed::Enum(m_Type, member != nullptr ? member->value : 0);
}

Boxed AssetTypeSerialize::FromXmlText(const std::optional<std::string>& text) const
{
    if (!text)
    {
        throw std::invalid_argument("the asset kind has no attribute value");
    }
    return FromText(*text);
}

void AssetTypeSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    BinaryWriter writer;
    writer.WriteInt32(static_cast<int32_t>(ValueOf(data)));
    datas = writer.TakeBytes();
}

Boxed AssetTypeSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    BinaryReader reader(SerializeBytes::AtLeast(datas, 4));
    // The number is not checked against the members.
    return Boxed::Enum(m_Type, reader.ReadInt32());
}

} // namespace CorvaFramework
