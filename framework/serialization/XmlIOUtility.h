#pragma once

// Typed values in and out of an XML element, addressed by a name:
//   empty      the element's own inner text (writing replaces its content),
//   "+Child"   the inner text of the first child element of that name (writing appends a new child),
//   other      the attribute of that name (writing adds or replaces it).
// The typed readers with a default never fail: a missing value or a text that does not read gives the
// default. Also the rule that stores a value as one text or as child elements, and a mapper between
// records and elements that applies it field by field.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <pugixml.hpp>

#include "framework/serialization/DataSerializeUtility.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

class XmlIOUtility
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using TypeInfo = Platform::Runtime::TypeInfo;

    // The located text, or none.
    static std::optional<std::string> ReadString(pugi::xml_node element, std::string_view name);
    static std::optional<std::string> ReadString(pugi::xml_node element, std::string_view name,
                                                 std::optional<std::string> defaultValue);

    // Surrounding white space is ignored; a text out of the type's range gives the default.
    static int8_t ReadSByte(pugi::xml_node element, std::string_view name, int8_t defaultValue);
    static uint8_t ReadByte(pugi::xml_node element, std::string_view name, uint8_t defaultValue);
    static int16_t ReadInt16(pugi::xml_node element, std::string_view name, int16_t defaultValue);
    static uint16_t ReadUInt16(pugi::xml_node element, std::string_view name, uint16_t defaultValue);
    static int32_t ReadInt32(pugi::xml_node element, std::string_view name, int32_t defaultValue);
    static uint32_t ReadUInt32(pugi::xml_node element, std::string_view name, uint32_t defaultValue);
    static int64_t ReadInt64(pugi::xml_node element, std::string_view name, int64_t defaultValue);
    static uint64_t ReadUInt64(pugi::xml_node element, std::string_view name, uint64_t defaultValue);
    static float ReadSingle(pugi::xml_node element, std::string_view name, float defaultValue);
    static double ReadDouble(pugi::xml_node element, std::string_view name, double defaultValue);
    // Exactly one character that is not a decimal digit.
    static char16_t ReadChar(pugi::xml_node element, std::string_view name, char16_t defaultValue);
    // An integer (non-zero is true) or "True"/"False" in any letter case.
    static bool ReadBoolean(pugi::xml_node element, std::string_view name, bool defaultValue);
    // Digits with a sign and one decimal point; std::invalid_argument when missing or malformed.
    static Platform::Runtime::Decimal ReadDecimal(pugi::xml_node element, std::string_view name);
    static Platform::Runtime::Decimal ReadDecimal(pugi::xml_node element, std::string_view name,
                                                  Platform::Runtime::Decimal defaultValue);

    // The located text read by the value parsers for the type (booleans, numbers, characters, texts,
    // enumeration names or numbers, arrays and lists of those, and the types with a string parser).
    // Without a default a missing value raises "str is null" and a malformed text its parse error;
    // with one, any failure reads the default text instead (which may raise).
    static Boxed Read(const TypeInfo& type, pugi::xml_node element, std::string_view name);
    static Boxed Read(const TypeInfo& type, pugi::xml_node element, std::string_view name,
                      std::optional<std::string_view> defaultValue);
    // The located text read by the hub's text form (DataSerializeUtil::FromString); with a default,
    // any failure gives it.
    template <class T>
    static T Read(pugi::xml_node element, std::string_view name, std::string_view realType);
    template <class T>
    static T Read(pugi::xml_node element, std::string_view name, std::string_view realType, T defaultValue);

    static void Write(pugi::xml_node element, std::string_view name, std::string_view value);
    static void Write(pugi::xml_node element, std::string_view name, const std::string& value)
    {
        Write(element, name, std::string_view(value));
    }
    static void Write(pugi::xml_node element, std::string_view name, const char* value)
    {
        Write(element, name, std::string_view(value));
    }
    // Integers in plain decimal, booleans "True"/"False", floats in the invariant general form.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, char16_t>) static void Write(pugi::xml_node element, std::string_view name,
                                                             T value)
    {
        Write(element, name, std::string_view(Platform::Runtime::ToString(value)));
    }
    static void Write(pugi::xml_node element, std::string_view name, char16_t value);
    static void Write(pugi::xml_node element, std::string_view name, Platform::Runtime::Decimal value);

    // IsPrimitive and IsExpend are internal to the serialisation code elsewhere; C++ has no such
    // access level, so they are public.
    // Booleans, characters, integers, floats, texts and enumerations.
    static bool IsPrimitive(const TypeInfo& type);
    // Whether a value of the type is written as child elements rather than as one text.
    static bool IsExpend(const TypeInfo& type);
    // The zero value of a value type; none for any other type.
    static Boxed GetDefault(const TypeInfo& type);

    // The record mapper. An object that is not expanded is one text under the name; arrays and lists
    // are one child element per entry; a record is a child element (or the element itself for an empty
    // name) holding its serialised fields. Raises for a null object or field value.
    static void ToXml(pugi::xml_node element, const Boxed& object, std::string_view name, bool forceExpend);
    static Boxed FromXml(pugi::xml_node element, const TypeInfo& type, std::string_view name,
                         std::optional<std::string_view> defaultValue, bool forceExpend);

    // The element's inner text: the concatenated text of all its descendants.
    static std::string InnerText(pugi::xml_node element);
    static void SetInnerText(pugi::xml_node element, std::string_view text);
};

template <class T>
T XmlIOUtility::Read(pugi::xml_node element, std::string_view name, std::string_view realType)
{
    const std::optional<std::string> text = ReadString(element, name);
    return DataSerializeUtil::FromString<T>(text ? std::optional<std::string_view>(*text) : std::nullopt,
                                            realType);
}

template <class T>
T XmlIOUtility::Read(pugi::xml_node element, std::string_view name, std::string_view realType, T defaultValue)
{
    try
    {
        return Read<T>(element, name, realType);
    }
    catch (const std::exception&)
    {
        return defaultValue;
    }
}

} // namespace CorvaFramework
