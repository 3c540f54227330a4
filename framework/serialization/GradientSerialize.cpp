/*
 * Takes a gradient apart into its alpha keys and colour keys, stores the two lists, and builds a
 * new gradient from them through Make. XML goes through the hub's list conversions, while the
 * stream and the text use KeyListText directly. Alpha keys come first on the stream and in the
 * text, and nothing there labels the lists, so writer and reader must keep the same order.
 */
#include "framework/serialization/GradientSerialize.h"

#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/KeyListText.h"
#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/engine/math/Gradient.h"

namespace CorvaFramework
{

using Platform::Engine::Gradient;
using Platform::Engine::GradientAlphaKey;
using Platform::Engine::GradientColorKey;
using Platform::Runtime::Boxed;

namespace
{

// A gradient made empty, then given its two lists whole.
Boxed Make(std::vector<GradientAlphaKey> alphaKeys, std::vector<GradientColorKey> colorKeys)
{
    // Boxed as a shared_ptr because SerializedObject unboxes a gradient as one; boxing it in
    // another shape would break the writers above that call it.
    auto gradient = std::make_shared<Gradient>();
    gradient->SetAlphaKeys(std::move(alphaKeys));
    gradient->SetColorKeys(std::move(colorKeys));
    return Boxed::From(gradient);
}

std::optional<std::string_view> View(const std::optional<std::string>& text)
{
    // The view borrows the characters of `text`. FromXml passes a temporary string, which lives
    // until the end of the full expression, so the view may be used inside that FromString call
    // but must not be stored.
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

} // namespace

void GradientSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    const Gradient& gradient = SerializedObject<Gradient>(data);
    XmlIOUtility::Write(xml, "alphaKeys", DataSerializeUtil::ToString(Boxed::From(gradient.alphaKeys())));
    XmlIOUtility::Write(xml, "colorKeys", DataSerializeUtil::ToString(Boxed::From(gradient.colorKeys())));
}

Boxed GradientSerialize::FromXml(pugi::xml_node xml) const
{
    auto alphaKeys = DataSerializeUtil::FromString<std::vector<GradientAlphaKey>>(
        View(XmlIOUtility::ReadString(xml, "alphaKeys")));
    auto colorKeys = DataSerializeUtil::FromString<std::vector<GradientColorKey>>(
        View(XmlIOUtility::ReadString(xml, "colorKeys")));
    return Make(std::move(alphaKeys), std::move(colorKeys));
}

void GradientSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    const Gradient& gradient = SerializedObject<Gradient>(data);
    KeyListText::WriteFrames(gradient.alphaKeys(), bw);
    KeyListText::WriteFrames(gradient.colorKeys(), bw);
}

Boxed GradientSerialize::FromBinary(BinaryReader& br) const
{
    // Each list starts with its own count, read as the argument before ReadFrames begins. The two
    // lists stay in separate statements so that the alpha keys are consumed first.
    auto alphaKeys = KeyListText::ReadFrames<GradientAlphaKey>(br.ReadInt32(), br);
    auto colorKeys = KeyListText::ReadFrames<GradientColorKey>(br.ReadInt32(), br);
    return Make(std::move(alphaKeys), std::move(colorKeys));
}

std::string GradientSerialize::ToString(const Boxed& data) const
{
    const Gradient& gradient = SerializedObject<Gradient>(data);
    return KeyListText::Wrapped(gradient.alphaKeys()) + "," + KeyListText::Wrapped(gradient.colorKeys());
}

Boxed GradientSerialize::FromString(std::string_view text) const
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    // Both lists are required: an empty text, or one holding the alpha keys alone, throws instead
    // of giving a partly filled gradient. Items after the second are ignored.
    if (items.size() < 2)
    {
        throw std::invalid_argument("gradient text " + std::string(text) +
                                    " needs alpha keys and colour keys");
    }
    return Make(KeyListText::Read<GradientAlphaKey>(items[0]), KeyListText::Read<GradientColorKey>(items[1]));
}

void GradientSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    datas = SerializeBytes::Bytes(ToString(data));
}

Boxed GradientSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    return FromString(SerializeBytes::Text(datas));
}

} // namespace CorvaFramework
