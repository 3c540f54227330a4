/*
 * Each reader here works in two steps: fetch one attribute's text, then hand it to the matching
 * StringParseUtility parser. Overloads without a default fetch through Required, which throws on a
 * missing attribute, and let the parser's own exceptions pass to the caller. Overloads with a
 * default fetch through Attribute and run the parser inside Or, which turns both a missing
 * attribute and a thrown std::exception into the default. The class holds no state, so calls may
 * come in any order.
 */
#include "framework/serialization/XmlParseUtility.h"

namespace CorvaFramework
{

using Platform::Engine::Color;
using Platform::Engine::Gradient;
using Platform::Engine::Quaternion;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Engine::Vector4;

// Single point of lookup for the strict and the defaulted readers. A null element has no
// attributes in pugixml, so it reads as a missing attribute.
std::optional<std::string> XmlParseUtility::Attribute(pugi::xml_node attributes, std::string_view name)
{
    // pugixml wants a null-terminated name, which a string_view does not promise, hence the
    // temporary string; it lives until the end of this statement.
    const pugi::xml_attribute attribute = attributes.attribute(std::string(name).c_str());
    // The handle tests false only when the attribute is absent. One written as name="" gives an
    // empty string, not nullopt, so it reaches the parser instead of counting as missing.
    return attribute ? std::optional<std::string>(attribute.value()) : std::nullopt;
}

std::string XmlParseUtility::Required(pugi::xml_node attributes, std::string_view name)
{
    std::optional<std::string> text = Attribute(attributes, name);
    if (!text)
    {
        throw std::invalid_argument("Attribute " + std::string(name) + " not exist!");
    }
    // The text is moved out of the local optional, which saves a copy; the check above guarantees
    // that it holds a value.
    return std::move(*text);
}

// Strict form: std::invalid_argument for a missing attribute comes from Required, while a
// malformed text raises whatever the parser throws.
Vector2 XmlParseUtility::ParseVector2(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseVector2(Required(attributes, name));
}
Vector3 XmlParseUtility::ParseVector3(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseVector3(Required(attributes, name));
}
Vector4 XmlParseUtility::ParseVector4(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseVector4(Required(attributes, name));
}
Quaternion XmlParseUtility::ParseQuaternion(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseQuaternion(Required(attributes, name));
}
Color XmlParseUtility::ParseColor(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseColor(Required(attributes, name));
}
Color XmlParseUtility::ParseColorByte(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseColorByte(Required(attributes, name));
}
Curve XmlParseUtility::ParseCurve(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseCurve(Required(attributes, name));
}
Gradient XmlParseUtility::ParseGradient(pugi::xml_node attributes, std::string_view name)
{
    return StringParseUtility::ParseGradient(Required(attributes, name));
}

// Lenient form: the default is returned whole, so a text that fails partway never yields a mix of
// parsed and default components.
Vector2 XmlParseUtility::ParseVector2(pugi::xml_node attributes, std::string_view name, Vector2 defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseVector2(text); });
}
Vector3 XmlParseUtility::ParseVector3(pugi::xml_node attributes, std::string_view name, Vector3 defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseVector3(text); });
}
Vector4 XmlParseUtility::ParseVector4(pugi::xml_node attributes, std::string_view name, Vector4 defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseVector4(text); });
}
Quaternion XmlParseUtility::ParseQuaternion(pugi::xml_node attributes, std::string_view name,
                                            Quaternion defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseQuaternion(text); });
}
Color XmlParseUtility::ParseColor(pugi::xml_node attributes, std::string_view name, Color defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseColor(text); });
}
Color XmlParseUtility::ParseColorByte(pugi::xml_node attributes, std::string_view name, Color defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseColorByte(text); });
}
Curve XmlParseUtility::ParseCurve(pugi::xml_node attributes, std::string_view name, Curve defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseCurve(text); });
}
Gradient XmlParseUtility::ParseGradient(pugi::xml_node attributes, std::string_view name,
                                        Gradient defaultValue)
{
    return Or(Attribute(attributes, name), defaultValue,
              [](const std::string& text) { return StringParseUtility::ParseGradient(text); });
}

} // namespace CorvaFramework
