#pragma once

// Text forms of the value types that have one of their own. Each parser is typed for callers that
// know the value type, and boxed (std::any) for the registry of StringParseUtility, which finds a
// parser by the value's type.

#include "framework/serialization/Curve.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"

#include <any>
#include <string>
#include <string_view>

namespace CorvaFramework
{

class StringParser
{
public:
    virtual ~StringParser() = default;

    // The base has no form: an empty value.
    virtual std::any Parse(std::string_view text) const;
    // The base has no form either: the empty text for an empty value, else std::invalid_argument, since
    // std::any has no default text of its own (the typed parsers print the value's own ToString()).
    virtual std::string ToString(const std::any& value) const;
};

// A parser of values of T. ToString raises std::bad_any_cast for a value of another type.
template <class T> class TypedStringParser : public StringParser
{
public:
    using ValueType = T;

    virtual T ParseValue(std::string_view text) const = 0;
    // The value's own default text, unless the parser prints a form of its own.
    virtual std::string PrintValue(const T& value) const
    {
        if constexpr (requires { std::string(value.ToString()); })
        {
            return value.ToString();
        }
        else
        {
            return StringParser::ToString(std::any(value));
        }
    }

    std::any Parse(std::string_view text) const final { return ParseValue(text); }
    std::string ToString(const std::any& value) const final
    {
        return PrintValue(std::any_cast<const T&>(value));
    }
};

// Number lists: the text without spaces and parentheses at both ends, split at every ",", each item
// without white space read as a float (an empty item is 0). Any other count of numbers than the
// value needs is a FormatException "string <text> can't convert to <type>!".
class Vector2Parser final : public TypedStringParser<Platform::Engine::Vector2>
{
public:
    Platform::Engine::Vector2 ParseValue(std::string_view text) const override;
};

class Vector3Parser final : public TypedStringParser<Platform::Engine::Vector3>
{
public:
    Platform::Engine::Vector3 ParseValue(std::string_view text) const override;
};

class Vector4Parser final : public TypedStringParser<Platform::Engine::Vector4>
{
public:
    Platform::Engine::Vector4 ParseValue(std::string_view text) const override;
};

class QuaternionParser final : public TypedStringParser<Platform::Engine::Quaternion>
{
public:
    Platform::Engine::Quaternion ParseValue(std::string_view text) const override;
};

// "(x,y,width,height)".
class RectParser final : public TypedStringParser<Platform::Engine::Rect>
{
public:
    Platform::Engine::Rect ParseValue(std::string_view text) const override;
    std::string PrintValue(const Platform::Engine::Rect& value) const override;
};

// Three numbers (alpha 1) or four; printed "(r,g,b,a)".
class ColorParser final : public TypedStringParser<Platform::Engine::Color>
{
public:
    Platform::Engine::Color ParseValue(std::string_view text) const override;
    std::string PrintValue(const Platform::Engine::Color& value) const override;
};

// Three bytes (alpha 255) or four; printed "(r,g,b,a)" in decimal.
class Color32Parser final : public TypedStringParser<Platform::Engine::Color32>
{
public:
    Platform::Engine::Color32 ParseValue(std::string_view text) const override;
    std::string PrintValue(const Platform::Engine::Color32& value) const override;
};

// The curve and gradient texts of StringParseUtility::ParseCurve and ParseGradient.
class CurveParser final : public TypedStringParser<Curve>
{
public:
    static constexpr std::string_view TRIM_CHARS = " ()";

    Curve ParseValue(std::string_view text) const override;
    std::string PrintValue(const Curve& value) const override;
};

class GradientParser final : public TypedStringParser<Platform::Engine::Gradient>
{
public:
    static constexpr std::string_view TRIM_CHARS = " ()";

    Platform::Engine::Gradient ParseValue(std::string_view text) const override;
    std::string PrintValue(const Platform::Engine::Gradient& value) const override;
};

// The parser class of each value type that has one; the registry holds one of each.
template <class T> struct ParserOf
{
};
template <> struct ParserOf<Platform::Engine::Vector2>
{
    using type = Vector2Parser;
};
template <> struct ParserOf<Platform::Engine::Vector3>
{
    using type = Vector3Parser;
};
template <> struct ParserOf<Platform::Engine::Vector4>
{
    using type = Vector4Parser;
};
template <> struct ParserOf<Platform::Engine::Rect>
{
    using type = RectParser;
};
template <> struct ParserOf<Platform::Engine::Quaternion>
{
    using type = QuaternionParser;
};
template <> struct ParserOf<Platform::Engine::Color>
{
    using type = ColorParser;
};
template <> struct ParserOf<Platform::Engine::Color32>
{
    using type = Color32Parser;
};
template <> struct ParserOf<Curve>
{
    using type = CurveParser;
};
template <> struct ParserOf<Platform::Engine::Gradient>
{
    using type = GradientParser;
};

template <class T>
concept HasStringParser = requires
{
    typename ParserOf<T>::type;
};

} // namespace CorvaFramework
