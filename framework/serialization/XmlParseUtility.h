/*
 * Reads typed values from the attributes of an XML element, in a strict and a lenient variant for
 * each value type. The fixed types are declared here and defined in the source file, while Parse
 * and ParseArray are templates and so have their bodies here. Both variants share the private
 * helpers: Attribute looks the text up, Required adds the throw for a missing one, and Or adds the
 * fallback to a default. The text format itself is left to StringParseUtility.
 */
#pragma once

// Strict readers over an element's attributes with the value texts of StringParseUtility: a missing
// attribute is the error "Attribute <name> not exist!" unless a default is given; with a default,
// a text that does not parse gives the default too.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/serialization/Curve.h"
#include "framework/serialization/StringParseUtility.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"

namespace CorvaFramework
{

class XmlParseUtility
{
public:
    // Overloads without a default suit data that must be present: the caller has to expect an
    // exception for a missing attribute as well as for a text the parser rejects.
    static Platform::Engine::Vector2 ParseVector2(pugi::xml_node attributes, std::string_view name);
    static Platform::Engine::Vector3 ParseVector3(pugi::xml_node attributes, std::string_view name);
    static Platform::Engine::Vector4 ParseVector4(pugi::xml_node attributes, std::string_view name);
    static Platform::Engine::Quaternion ParseQuaternion(pugi::xml_node attributes, std::string_view name);
    static Platform::Engine::Color ParseColor(pugi::xml_node attributes, std::string_view name);
    static Platform::Engine::Color ParseColorByte(pugi::xml_node attributes, std::string_view name);
    static Curve ParseCurve(pugi::xml_node attributes, std::string_view name);
    static Platform::Engine::Gradient ParseGradient(pugi::xml_node attributes, std::string_view name);

    // Overloads with a default give the same result for a missing attribute and a malformed one,
    // so a caller that must tell these apart needs the strict overload and its exceptions.
    static Platform::Engine::Vector2 ParseVector2(pugi::xml_node attributes, std::string_view name,
                                                  Platform::Engine::Vector2 defaultValue);
    static Platform::Engine::Vector3 ParseVector3(pugi::xml_node attributes, std::string_view name,
                                                  Platform::Engine::Vector3 defaultValue);
    static Platform::Engine::Vector4 ParseVector4(pugi::xml_node attributes, std::string_view name,
                                                  Platform::Engine::Vector4 defaultValue);
    static Platform::Engine::Quaternion ParseQuaternion(pugi::xml_node attributes, std::string_view name,
                                                        Platform::Engine::Quaternion defaultValue);
    static Platform::Engine::Color ParseColor(pugi::xml_node attributes, std::string_view name,
                                              Platform::Engine::Color defaultValue);
    static Platform::Engine::Color ParseColorByte(pugi::xml_node attributes, std::string_view name,
                                                  Platform::Engine::Color defaultValue);
    static Curve ParseCurve(pugi::xml_node attributes, std::string_view name, Curve defaultValue);
    static Platform::Engine::Gradient ParseGradient(pugi::xml_node attributes, std::string_view name,
                                                    Platform::Engine::Gradient defaultValue);

    // StringParseUtility::Parse for T: an empty text gives T's default.
    template <class T> static T Parse(pugi::xml_node attributes, std::string_view name)
    {
        return StringParseUtility::Parse<T>(std::string_view(Required(attributes, name)));
    }
    // The default stands in only for a missing attribute or a parser that throws. An attribute
    // that is present but empty still goes to the parser, so its result is the parser's answer for
    // an empty text rather than defaultValue.
    template <class T> static T Parse(pugi::xml_node attributes, std::string_view name, T defaultValue)
    {
        return Or(Attribute(attributes, name), defaultValue,
                  [](const std::string& text)
                  { return StringParseUtility::Parse<T>(std::string_view(text)); });
    }
    template <class T>
    static std::vector<T> ParseArray(pugi::xml_node attributes, std::string_view name, char separator)
    {
        return StringParseUtility::ParseArray<T>(std::string_view(Required(attributes, name)), separator);
    }
    // The separator comes after the default here, but directly after the name in the strict
    // overload.
    template <class T>
    static std::vector<T> ParseArray(pugi::xml_node attributes, std::string_view name,
                                     std::vector<T> defaultValue, char separator)
    {
        // Kept in a local because the string_view passed to the parser below points into this
        // string.
        const std::optional<std::string> text = Attribute(attributes, name);
        std::vector<T> values;
        // This parser overload reports failure by returning false, so Or, which reacts to
        // exceptions, is not used. The && skips the parser when the attribute is missing. On
        // failure the entries already collected in values are dropped and the whole default list
        // is returned, never a blend of the two.
        return text && StringParseUtility::ParseArray<T>(std::string_view(*text), values, separator)
                   ? values
                   : defaultValue;
    }

private:
    static std::optional<std::string> Attribute(pugi::xml_node attributes, std::string_view name);
    // The attribute's text; std::invalid_argument "Attribute <name> not exist!" when missing.
    static std::string Required(pugi::xml_node attributes, std::string_view name);
    // The text read, or the default for a missing text or one that does not read.
    template <class T, class Read>
    static T Or(const std::optional<std::string>& text, const T& defaultValue, Read&& read)
    {
        // Tested before the parser runs, since dereferencing an empty optional is undefined
        // behaviour.
        if (!text)
        {
            return defaultValue;
        }
        // Only the parser call is guarded, and only exceptions derived from std::exception become
        // the default; anything else passes through to the caller.
        try
        {
            return read(*text);
        }
        catch (const std::exception&)
        {
            return defaultValue;
        }
    }
};

} // namespace CorvaFramework
