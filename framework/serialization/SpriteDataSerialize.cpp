/*
 * Converts a boxed sprite to and from XML attributes, a binary record, comma-joined text and keyed
 * bytes. In all four the border, pivot and rect travel as text made by TextsOf, and every reader
 * ends in Parts, which parses them back. The keyed bytes are simply the UTF-8 of the comma text,
 * so a change to ToString or FromString changes that form too.
 */
#include "framework/serialization/SpriteDataSerialize.h"

#include <stdexcept>

#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/SerializeBytes.h"
#include "framework/serialization/SpriteData.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

namespace
{

// The stored texts of the parts.
struct SpriteTexts
{
    std::string border;
    std::string pivot;
    std::string rect;
};

SpriteTexts TextsOf(const SpriteData& sprite)
{
    return {StringParseUtility::ToString(sprite.border), StringParseUtility::ToString(sprite.pivot),
            StringParseUtility::ToString(sprite.rect)};
}

// The parameters follow the stored order, with the name between border and pivot. Four of them are
// texts, so a swapped pair of views would still compile.
SpriteData Parts(int32_t atlasKey, int32_t alignment, std::string_view border,
                 std::optional<std::string> name, std::string_view pivot, std::string_view rect)
{
    SpriteData sprite;
    sprite.atlasKey = atlasKey;
    sprite.alignment = alignment;
    sprite.border = StringParseUtility::ParseVector4(border);
    sprite.name = std::move(name);
    sprite.pivot = StringParseUtility::ParseVector2(pivot);
    sprite.rect = StringParseUtility::ParseRect(rect);
    return sprite;
}

// For attributes without a usable default: absence throws here, whereas the two integers fall back
// to 0 and the name may stay none.
std::string RequiredAttribute(pugi::xml_node xml, std::string_view name)
{
    std::optional<std::string> text = XmlIOUtility::ReadString(xml, name);
    if (!text)
    {
        throw std::invalid_argument("the sprite has no attribute " + std::string(name));
    }
    return std::move(*text);
}

} // namespace

void SpriteDataSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    const auto sprite = data.Get<SpriteData>();
    const SpriteTexts texts = TextsOf(sprite);
    XmlIOUtility::Write(xml, "atlasKey", sprite.atlasKey);
    XmlIOUtility::Write(xml, "alignment", sprite.alignment);
    XmlIOUtility::Write(xml, "border", texts.border);
    XmlIOUtility::Write(xml, "name", sprite.name.value_or(std::string()));
    XmlIOUtility::Write(xml, "pivot", texts.pivot);
    XmlIOUtility::Write(xml, "rect", texts.rect);
}

Boxed SpriteDataSerialize::FromXml(pugi::xml_node xml) const
{
    // The evaluation order of these arguments is unspecified, which does no harm because
    // attributes are looked up by name.
    return Boxed::From(Parts(XmlIOUtility::ReadInt32(xml, "atlasKey", 0),
                             XmlIOUtility::ReadInt32(xml, "alignment", 0), RequiredAttribute(xml, "border"),
                             XmlIOUtility::ReadString(xml, "name"), RequiredAttribute(xml, "pivot"),
                             RequiredAttribute(xml, "rect")));
}

void SpriteDataSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    const auto sprite = data.Get<SpriteData>();
    // Tested before the first write, so a nameless sprite leaves no partial record in the writer.
    // The XML and text forms write an empty name instead.
    if (!sprite.name)
    {
        throw std::invalid_argument("a sprite needs a name to be written");
    }
    const SpriteTexts texts = TextsOf(sprite);
    bw.WriteInt32(sprite.atlasKey);
    bw.WriteInt32(sprite.alignment);
    bw.WriteString(texts.border);
    bw.WriteString(*sprite.name);
    bw.WriteString(texts.pivot);
    bw.WriteString(texts.rect);
}

Boxed SpriteDataSerialize::FromBinary(BinaryReader& br) const
{
    // The reads must match ToBinary's write order. They go into locals because argument order is
    // unspecified; only the last read, the rect, can sit in the call itself.
    const int32_t atlasKey = br.ReadInt32();
    const int32_t alignment = br.ReadInt32();
    const std::string border = br.ReadString();
    std::string name = br.ReadString();
    const std::string pivot = br.ReadString();
    return Boxed::From(Parts(atlasKey, alignment, border, std::move(name), pivot, br.ReadString()));
}

std::string SpriteDataSerialize::ToString(const Boxed& data) const
{
    const auto sprite = data.Get<SpriteData>();
    const SpriteTexts texts = TextsOf(sprite);
    return Platform::Runtime::ToString(sprite.atlasKey) + "," +
           Platform::Runtime::ToString(sprite.alignment) + "," + texts.border + "," +
           sprite.name.value_or(std::string()) + "," + texts.pivot + "," + texts.rect;
}

Boxed SpriteDataSerialize::FromString(std::string_view text) const
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    // Guards the indexing of items 0 to 5 below: five items throw, while with seven the last is
    // ignored.
    if (items.size() < 6)
    {
        throw std::invalid_argument("sprite text " + std::string(text) + " holds fewer than six items");
    }
    return Boxed::From(Parts(StringParseUtility::IntParse(items[0], 0),
                             StringParseUtility::IntParse(items[1], 0), items[2], items[3], items[4],
                             items[5]));
}

void SpriteDataSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    datas = SerializeBytes::Bytes(ToString(data));
}

Boxed SpriteDataSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    // Null bytes arrive in FromString as empty text, so its item count check applies to them as
    // well.
    return FromString(SerializeBytes::Text(datas));
}

} // namespace CorvaFramework
