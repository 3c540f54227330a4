#include "framework/serialization/XmlIOUtility.h"

#include <any>
#include <functional>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/EnumValueText.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/text/Utf16.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Engine::Color;
using Platform::Engine::Color32;
using Platform::Engine::Gradient;
using Platform::Engine::Quaternion;
using Platform::Engine::Rect;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Engine::Vector4;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedList;
using Platform::Runtime::Decimal;
using Platform::Runtime::FieldInfo;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;

namespace
{

std::string Text(std::string_view text)
{
    return std::string(text);
}

pugi::xml_node FirstChildElement(pugi::xml_node element, std::string_view name)
{
    return element.child(Text(name).c_str());
}

template <class T> T ReadNumber(pugi::xml_node element, std::string_view name, T defaultValue)
{
    const std::optional<std::string> text = XmlIOUtility::ReadString(element, name);
    T value{};
    return text && Platform::Runtime::TryParse(*text, value) ? value : defaultValue;
}

// ---- Values of the string parsers, boxed both ways ---------------------------------------------

struct AnyForm
{
    Boxed (*toBoxed)(const std::any& value);
    std::any (*toAny)(const Boxed& value);
};

template <class T> AnyForm FormOf()
{
    if constexpr (std::is_same_v<T, Curve> || std::is_same_v<T, Gradient>)
    {
        return {[](const std::any& value)
                { return Boxed::From(std::make_shared<T>(std::any_cast<const T&>(value))); },
                [](const Boxed& value) { return std::any(*value.Get<std::shared_ptr<T>>()); }};
    }
    else
    {
        return {[](const std::any& value) { return Boxed::From(std::any_cast<const T&>(value)); },
                [](const Boxed& value) { return std::any(value.Get<T>()); }};
    }
}

const AnyForm* AnyFormOf(std::type_index type)
{
    static const std::unordered_map<std::type_index, AnyForm> forms = {
        {typeid(bool), FormOf<bool>()},
        {typeid(char16_t), FormOf<char16_t>()},
        {typeid(int8_t), FormOf<int8_t>()},
        {typeid(uint8_t), FormOf<uint8_t>()},
        {typeid(int16_t), FormOf<int16_t>()},
        {typeid(uint16_t), FormOf<uint16_t>()},
        {typeid(int32_t), FormOf<int32_t>()},
        {typeid(uint32_t), FormOf<uint32_t>()},
        {typeid(int64_t), FormOf<int64_t>()},
        {typeid(uint64_t), FormOf<uint64_t>()},
        {typeid(float), FormOf<float>()},
        {typeid(double), FormOf<double>()},
        {typeid(std::string), FormOf<std::string>()},
        {typeid(Decimal), FormOf<Decimal>()},
        {typeid(Vector2), FormOf<Vector2>()},
        {typeid(Vector3), FormOf<Vector3>()},
        {typeid(Vector4), FormOf<Vector4>()},
        {typeid(Rect), FormOf<Rect>()},
        {typeid(Quaternion), FormOf<Quaternion>()},
        {typeid(Color), FormOf<Color>()},
        {typeid(Color32), FormOf<Color32>()},
        {typeid(Curve), FormOf<Curve>()},
        {typeid(Gradient), FormOf<Gradient>()},
    };
    const auto found = forms.find(type);
    return found != forms.end() ? &found->second : nullptr;
}

const AnyForm& RequireAnyForm(const TypeInfo& type)
{
    const AnyForm* form = type.CppType() ? AnyFormOf(*type.CppType()) : nullptr;
    if (form == nullptr)
    {
        throw std::invalid_argument("type " + type.FullName() + " has no text form");
    }
    return *form;
}

// The pieces of an element list: spaces and parentheses dropped at both ends, every comma a separator.
std::vector<std::string_view> ListPieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    text = StringParseDetail::TrimChars(text, StringParseUtility::TRIM_CHARS);
    if (text.empty())
    {
        return pieces;
    }
    for (std::string_view piece : StringParseDetail::SplitAt(text, ','))
    {
        pieces.push_back(Utf16::TrimWhiteSpace(piece));
    }
    return pieces;
}

// An enumeration as the value parsers read one: a number, a member name, or names joined by commas,
// combined.
int64_t EnumValue(const TypeInfo& type, std::string_view text)
{
    const std::string_view trimmed = Utf16::TrimWhiteSpace(text);
    if (trimmed.find(',') == std::string_view::npos || StringParseDetail::StartsLikeNumber(trimmed))
    {
        return EnumValueText::Parse(type, text);
    }
    int64_t combined = 0;
    for (const std::string_view part : StringParseDetail::SplitAt(trimmed, ','))
    {
        const auto* member = type.FindEnumMember(Utf16::TrimWhiteSpace(part));
        if (member == nullptr)
        {
            throw Platform::Runtime::FormatException("Requested value '" + std::string(part.substr(0, 64)) +
                                                     "' was not found in " + type.FullName() + ".");
        }
        combined |= member->value;
    }
    return combined;
}

Boxed ParseTyped(const TypeInfo& type, std::string_view text)
{
    if (type.IsEnum())
    {
        return Boxed::Enum(type, EnumValue(type, text));
    }
    if (type.IsNullable())
    {
        return ParseTyped(*type.ElementType(), text);
    }
    if (type.IsArray() || type.IsList())
    {
        const TypeInfo& element = *type.ElementType();
        std::vector<Boxed> items;
        for (const std::string_view piece : ListPieces(text))
        {
            items.push_back(ParseTyped(element, piece));
        }
        if (type.IsArray() && element.Kind() == TypeKind::Byte)
        {
            std::vector<uint8_t> bytes;
            for (const Boxed& item : items)
            {
                bytes.push_back(item.Get<uint8_t>());
            }
            return Boxed::Bytes(std::move(bytes));
        }
        return Boxed::List(std::make_shared<BoxedList>(type, std::move(items)));
    }
    if (!type.CppType())
    {
        throw std::invalid_argument("type " + type.FullName() + " has no text form");
    }
    const std::any value = StringParseUtility::Parse(*type.CppType(), text);
    return RequireAnyForm(type).toBoxed(value);
}

// The text of a value by the string parsers' rules: enumerations as numbers, sequences as "(a,b)".
std::string ValueText(const Boxed& value)
{
    const TypeInfo& type = *value.Type();
    if (type.IsEnum())
    {
        return EnumValueText::Number(type, *value.AsEnum());
    }
    const auto sequence = [](const auto& items, const auto& textOf)
    {
        if (items.empty())
        {
            return std::string();
        }
        std::string text = "(";
        for (size_t i = 0; i < items.size(); ++i)
        {
            text += (i == 0 ? "" : ",") + textOf(items[i]);
        }
        return text + ")";
    };
    if (const std::vector<uint8_t>* bytes = value.AsBytes())
    {
        return sequence(*bytes, [](uint8_t b) { return Platform::Runtime::ToString(b); });
    }
    if (const auto list = value.AsList())
    {
        return sequence(list->Items(), [](const Boxed& item) { return ValueText(item); });
    }
    return StringParseUtility::ToString(RequireAnyForm(type).toAny(value));
}

std::vector<Boxed> SequenceOf(const Boxed& value)
{
    if (const std::vector<uint8_t>* bytes = value.AsBytes())
    {
        return std::vector<Boxed>(bytes->begin(), bytes->end());
    }
    return value.AsList()->Items();
}

bool IsMapped(const FieldInfo& field)
{
    return !field.IsNotSerialized() && !field.IsProperty() && field.IsPublic();
}

std::string XmlNameOf(const FieldInfo& field)
{
    const auto& mark = field.SerializedMark();
    return mark && !mark->name.empty() ? mark->name : field.Name();
}

pugi::xml_node AppendChild(pugi::xml_node element, std::string_view name)
{
    if (name.empty())
    {
        throw std::invalid_argument("an element needs a name");
    }
    return element.append_child(Text(name).c_str());
}

// Both recurse along the field types only, and the registry cannot describe a record that holds
// itself, so the depth is bounded by the types, whatever the document holds.
void ToXmlAt(pugi::xml_node element, const Boxed& object, std::string_view name, bool forceExpend)
{
    if (object.IsNull())
    {
        throw std::invalid_argument("no object to write under " + Text(name));
    }
    const TypeInfo& type = *object.Type();
    if (!forceExpend && !XmlIOUtility::IsExpend(type))
    {
        XmlIOUtility::Write(element, name, ValueText(object));
        return;
    }
    if (XmlIOUtility::IsPrimitive(type))
    {
        XmlIOUtility::SetInnerText(AppendChild(element, name), ValueText(object));
        return;
    }
    if (type.IsArray() || type.IsList())
    {
        for (const Boxed& item : SequenceOf(object))
        {
            ToXmlAt(AppendChild(element, name), item, {}, false);
        }
        return;
    }
    const pugi::xml_node target = name.empty() ? element : AppendChild(element, name);
    for (const FieldInfo* field : type.Fields())
    {
        if (IsMapped(*field))
        {
            const auto& mark = field->SerializedMark();
            ToXmlAt(target, field->GetValue(object), XmlNameOf(*field), mark && mark->forceExpend);
        }
    }
}

Boxed FromXmlAt(pugi::xml_node element, const TypeInfo& type, std::string_view name,
                std::optional<std::string_view> defaultValue, bool forceExpend)
{
    if (!forceExpend && !XmlIOUtility::IsExpend(type))
    {
        return defaultValue ? XmlIOUtility::Read(type, element, name, defaultValue)
                            : XmlIOUtility::Read(type, element, name);
    }
    if (XmlIOUtility::IsPrimitive(type))
    {
        const pugi::xml_node source = FirstChildElement(element, name);
        if (!source)
        {
            if (defaultValue)
            {
                return ParseTyped(type, *defaultValue);
            }
            throw std::invalid_argument("str is null");
        }
        return defaultValue ? XmlIOUtility::Read(type, source, {}, defaultValue)
                            : XmlIOUtility::Read(type, source, {});
    }
    if (type.IsArray() || type.IsList())
    {
        const TypeInfo& element_type = *type.ElementType();
        std::vector<Boxed> items;
        for (pugi::xml_node child = FirstChildElement(element, name); child;
             child = child.next_sibling(Text(name).c_str()))
        {
            items.push_back(FromXmlAt(child, element_type, {}, std::nullopt, false));
        }
        if (type.IsArray() && element_type.Kind() == TypeKind::Byte)
        {
            std::vector<uint8_t> bytes;
            for (const Boxed& item : items)
            {
                bytes.push_back(item.Get<uint8_t>());
            }
            return Boxed::Bytes(std::move(bytes));
        }
        return Boxed::List(std::make_shared<BoxedList>(type, std::move(items)));
    }
    const pugi::xml_node source = name.empty() ? element : FirstChildElement(element, name);
    if (!source)
    {
        return XmlIOUtility::GetDefault(type);
    }
    Boxed object = type.CreateInstance();
    for (const FieldInfo* field : type.Fields())
    {
        if (!IsMapped(*field))
        {
            continue;
        }
        const auto& mark = field->SerializedMark();
        const std::optional<std::string_view> fieldDefault =
            mark && !mark->defaultValue.empty() ? std::optional<std::string_view>(mark->defaultValue)
                                                : std::nullopt;
        field->SetValue(object, FromXmlAt(source, field->FieldType(), XmlNameOf(*field), fieldDefault,
                                          mark && mark->forceExpend));
    }
    return object;
}

} // namespace

// ---- Locating ----------------------------------------------------------------------------------

std::string XmlIOUtility::InnerText(pugi::xml_node element)
{
    std::string text;
    // Iterative, so that a deeply nested document cannot exhaust the stack.
    pugi::xml_node node = element.first_child();
    while (node && node != element)
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        {
            text += node.value();
        }
        if (node.first_child())
        {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling())
        {
            node = node.parent();
        }
        if (node != element)
        {
            node = node.next_sibling();
        }
    }
    return text;
}

void XmlIOUtility::SetInnerText(pugi::xml_node element, std::string_view text)
{
    while (element.first_child())
    {
        element.remove_child(element.first_child());
    }
    if (!text.empty())
    {
        element.append_child(pugi::node_pcdata).set_value(Text(text).c_str());
    }
}

std::optional<std::string> XmlIOUtility::ReadString(pugi::xml_node element, std::string_view name)
{
    if (!element)
    {
        return std::nullopt;
    }
    if (name.empty())
    {
        return InnerText(element);
    }
    if (name.front() == '+')
    {
        const pugi::xml_node child = FirstChildElement(element, name.substr(1));
        return child ? std::optional<std::string>(InnerText(child)) : std::nullopt;
    }
    const pugi::xml_attribute attribute = element.attribute(Text(name).c_str());
    return attribute ? std::optional<std::string>(attribute.value()) : std::nullopt;
}

std::optional<std::string> XmlIOUtility::ReadString(pugi::xml_node element, std::string_view name,
                                                    std::optional<std::string> defaultValue)
{
    std::optional<std::string> text = ReadString(element, name);
    return text ? text : defaultValue;
}

// ---- Typed readers -------------------------------------------------------------------------------

int8_t XmlIOUtility::ReadSByte(pugi::xml_node element, std::string_view name, int8_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
uint8_t XmlIOUtility::ReadByte(pugi::xml_node element, std::string_view name, uint8_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
int16_t XmlIOUtility::ReadInt16(pugi::xml_node element, std::string_view name, int16_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
uint16_t XmlIOUtility::ReadUInt16(pugi::xml_node element, std::string_view name, uint16_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
int32_t XmlIOUtility::ReadInt32(pugi::xml_node element, std::string_view name, int32_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
uint32_t XmlIOUtility::ReadUInt32(pugi::xml_node element, std::string_view name, uint32_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
int64_t XmlIOUtility::ReadInt64(pugi::xml_node element, std::string_view name, int64_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
uint64_t XmlIOUtility::ReadUInt64(pugi::xml_node element, std::string_view name, uint64_t defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
float XmlIOUtility::ReadSingle(pugi::xml_node element, std::string_view name, float defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}
double XmlIOUtility::ReadDouble(pugi::xml_node element, std::string_view name, double defaultValue)
{
    return ReadNumber(element, name, defaultValue);
}

char16_t XmlIOUtility::ReadChar(pugi::xml_node element, std::string_view name, char16_t defaultValue)
{
    const std::optional<std::string> text = ReadString(element, name);
    if (!text || Utf16::Length(*text) != 1)
    {
        return defaultValue;
    }
    const char16_t unit = Utf16::UnitAt(*text, 0);
    return unit >= u'0' && unit <= u'9' ? defaultValue : unit;
}

bool XmlIOUtility::ReadBoolean(pugi::xml_node element, std::string_view name, bool defaultValue)
{
    const std::optional<std::string> text = ReadString(element, name);
    bool value = false;
    return text && DataSerializeUtil::TryBoolParse(*text, value) ? value : defaultValue;
}

Decimal XmlIOUtility::ReadDecimal(pugi::xml_node element, std::string_view name)
{
    const std::optional<std::string> text = ReadString(element, name);
    if (!text)
    {
        throw std::invalid_argument("Value cannot be null.");
    }
    const std::optional<Decimal> value = StringParseDetail::ReadDecimal(*text);
    if (!value)
    {
        throw Platform::Runtime::FormatException();
    }
    return *value;
}

Decimal XmlIOUtility::ReadDecimal(pugi::xml_node element, std::string_view name, Decimal defaultValue)
{
    const std::optional<std::string> text = ReadString(element, name);
    const std::optional<Decimal> value = text ? StringParseDetail::ReadDecimal(*text) : std::nullopt;
    return value ? *value : defaultValue;
}

Boxed XmlIOUtility::Read(const TypeInfo& type, pugi::xml_node element, std::string_view name)
{
    DataSerializeTypes::Register();
    const std::optional<std::string> text = ReadString(element, name);
    if (!text)
    {
        throw std::invalid_argument("str is null");
    }
    return ParseTyped(type, *text);
}

Boxed XmlIOUtility::Read(const TypeInfo& type, pugi::xml_node element, std::string_view name,
                         std::optional<std::string_view> defaultValue)
{
    if (!defaultValue)
    {
        return Read(type, element, name);
    }
    try
    {
        return Read(type, element, name);
    }
    catch (const std::exception&)
    {
        return ParseTyped(type, *defaultValue);
    }
}

// ---- Writers -------------------------------------------------------------------------------------

void XmlIOUtility::Write(pugi::xml_node element, std::string_view name, std::string_view value)
{
    if (!element)
    {
        throw std::invalid_argument("no XML element to write " + Text(name) + " into");
    }
    if (name.empty())
    {
        SetInnerText(element, value);
        return;
    }
    if (name.front() == '+')
    {
        SetInnerText(AppendChild(element, name.substr(1)), value);
        return;
    }
    const std::string attributeName = Text(name);
    pugi::xml_attribute attribute = element.attribute(attributeName.c_str());
    if (!attribute)
    {
        attribute = element.append_attribute(attributeName.c_str());
    }
    attribute.set_value(Text(value).c_str());
}

void XmlIOUtility::Write(pugi::xml_node element, std::string_view name, char16_t value)
{
    Write(element, name, StringParseDetail::CharToString(value));
}
void XmlIOUtility::Write(pugi::xml_node element, std::string_view name, Decimal value)
{
    Write(element, name, Boxed(value).ToString());
}

// ---- Categories and the record mapper --------------------------------------------------------------

bool XmlIOUtility::IsPrimitive(const TypeInfo& type)
{
    return type.IsPrimitive() || type.IsString() || type.IsEnum();
}

bool XmlIOUtility::IsExpend(const TypeInfo& type)
{
    if (IsPrimitive(type))
    {
        return false;
    }
    if (type.IsArray() || type.IsList())
    {
        return !IsPrimitive(*type.ElementType());
    }
    return !type.CppType() || StringParseUtility::GetParser(*type.CppType()) == nullptr;
}

Boxed XmlIOUtility::GetDefault(const TypeInfo& type)
{
    return type.IsValueType() ? type.CreateDefault() : Boxed();
}

void XmlIOUtility::ToXml(pugi::xml_node element, const Boxed& object, std::string_view name, bool forceExpend)
{
    DataSerializeTypes::Register();
    ToXmlAt(element, object, name, forceExpend);
}

Boxed XmlIOUtility::FromXml(pugi::xml_node element, const TypeInfo& type, std::string_view name,
                            std::optional<std::string_view> defaultValue, bool forceExpend)
{
    DataSerializeTypes::Register();
    return FromXmlAt(element, type, name, defaultValue, forceExpend);
}

} // namespace CorvaFramework
