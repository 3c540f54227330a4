/*
 * Converts a boxed Curve to and from XML, a binary stream, text and keyed bytes by handling
 * nothing but its key list. The text, stream and XML readers all end in Make, which boxes a newly
 * built shared Curve. The keyed byte form is the text form turned into bytes, so a change to
 * ToString or FromString changes it too.
 */
#include "framework/serialization/AnimationCurveSerialize.h"

#include "framework/serialization/Curve.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/KeyListText.h"
#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/XmlIOUtility.h"

namespace CorvaFramework
{

using Platform::Engine::Keyframe;
using Platform::Runtime::Boxed;

namespace
{

Boxed Make(std::vector<Keyframe> keys)
{
    return Boxed::From(std::make_shared<Curve>(std::move(keys)));
}

} // namespace

void AnimationCurveSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    XmlIOUtility::Write(xml, "keys",
                        DataSerializeUtil::ToString(Boxed::From(SerializedObject<Curve>(data).keys)));
}

Boxed AnimationCurveSerialize::FromXml(pugi::xml_node xml) const
{
    const std::optional<std::string> keys = XmlIOUtility::ReadString(xml, "keys");
    // The view points into `keys`, which therefore has to outlive this call. A missing attribute
    // goes on as nullopt, distinct from an attribute that is present but empty.
    return Make(DataSerializeUtil::FromString<std::vector<Keyframe>>(
        keys ? std::optional<std::string_view>(*keys) : std::nullopt));
}

void AnimationCurveSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    // FromBinary takes an int32 count before the frames, so both sides must keep that layout.
    KeyListText::WriteFrames(SerializedObject<Curve>(data).keys, bw);
}

// A count of 0 or less is a curve without keys.
Boxed AnimationCurveSerialize::FromBinary(BinaryReader& br) const
{
    const int32_t count = br.ReadInt32();
    return Make(count > 0 ? KeyListText::ReadFrames<Keyframe>(count, br) : std::vector<Keyframe>());
}

std::string AnimationCurveSerialize::ToString(const Boxed& data) const
{
    return KeyListText::Wrapped(SerializedObject<Curve>(data).keys);
}

Boxed AnimationCurveSerialize::FromString(std::string_view text) const
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    // Text without a single item raises, whereas a count of 0 in FromBinary gives an empty curve.
    if (items.empty())
    {
        throw std::invalid_argument("curve text " + std::string(text) + " holds no key list");
    }
    // Only the first item is read; any further ones are ignored.
    return Make(KeyListText::Read<Keyframe>(items[0]));
}

void AnimationCurveSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    datas = SerializeBytes::Bytes(ToString(data));
}

Boxed AnimationCurveSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    return FromString(SerializeBytes::Text(datas));
}

} // namespace CorvaFramework
