/*
 * Converts text to vectors, quaternions, rectangles, colours, curves and gradients, and prints the
 * last four kinds back in a form of their own. Types written as number lists are parsed by a
 * shared helper that checks the count before an element is read, while curves and gradients go
 * whole to StringParseUtility. Boxed calls arrive through TypedStringParser, whose Parse and
 * ToString wrap the ParseValue and PrintValue methods defined here. The parsers hold no state, so
 * calls may come in any order.
 */
#include "framework/serialization/StringParser.h"

#include "framework/serialization/StringParseUtility.h"
#include "platform/runtime/FormatException.h"

#include <stdexcept>
#include <vector>

namespace CorvaFramework
{
using namespace Platform::Engine;

namespace
{
// Quotes the text as the caller passed it: "1,2" read as a Vector3 raises "string 1,2 can't
// convert to Vector3!".
[[noreturn]] void CannotConvert(std::string_view text, std::string_view type)
{
    throw Platform::Runtime::FormatException("string " + std::string(text) + " can't convert to " +
                                             std::string(type) + "!");
}

// The number list of a value of `count` numbers.
std::vector<float> Numbers(std::string_view text, size_t count, std::string_view type)
{
    std::vector<float> numbers = StringParseUtility::ParseArray<float>(text);
    // Too many numbers are refused just like too few. The parsers below index the result without a
    // check of their own and rely on this one.
    if (numbers.size() != count)
    {
        CannotConvert(text, type);
    }
    return numbers;
}

// Three channels and the opaque alpha, or four.
template <class Colour, class Channel>
Colour FromChannels(std::string_view text, std::string_view type, Channel opaque)
{
    const std::vector<Channel> c = StringParseUtility::ParseArray<Channel>(text);
    if (c.size() != 3 && c.size() != 4)
    {
        CannotConvert(text, type);
    }
    // `opaque` must be on the channel's own scale, 1.0f for float and 255 for bytes: "255,0,0" as
    // a Color32 becomes 255, 0, 0, 255.
    return {c[0], c[1], c[2], c.size() == 4 ? c[3] : opaque};
}

// "(" the numbers joined by "," ")".
template <class... T> std::string List(T... numbers)
{
    std::string text = "(";
    ((text += StringParseUtility::ToString(numbers), text += ','), ...);
    // The fold leaves a comma after each number, and the last one is overwritten here: "(1,2,"
    // becomes "(1,2)". This needs at least one number, or the opening parenthesis would be
    // replaced.
    text.back() = ')';
    return text;
}
} // namespace

std::any StringParser::Parse(std::string_view) const
{
    return {};
}

std::string StringParser::ToString(const std::any& value) const
{
    if (!value.has_value())
    {
        return {};
    }
    // TypedStringParser::PrintValue also ends here for a type whose ToString() gives no string;
    // its boxed value is never empty, so that path throws.
    throw std::invalid_argument(std::string("no text form for the type ") + value.type().name());
}

Vector2 Vector2Parser::ParseValue(std::string_view text) const
{
    const std::vector<float> n = Numbers(text, 2, "Vector2");
    return {n[0], n[1]};
}

Vector3 Vector3Parser::ParseValue(std::string_view text) const
{
    const std::vector<float> n = Numbers(text, 3, "Vector3");
    return {n[0], n[1], n[2]};
}

Vector4 Vector4Parser::ParseValue(std::string_view text) const
{
    const std::vector<float> n = Numbers(text, 4, "Vector4");
    return {n[0], n[1], n[2], n[3]};
}

Quaternion QuaternionParser::ParseValue(std::string_view text) const
{
    const std::vector<float> n = Numbers(text, 4, "Quaternion");
    return {n[0], n[1], n[2], n[3]};
}

Rect RectParser::ParseValue(std::string_view text) const
{
    const std::vector<float> n = Numbers(text, 4, "Rect");
    return {n[0], n[1], n[2], n[3]};
}

std::string RectParser::PrintValue(const Rect& value) const
{
    return List(value.x, value.y, value.width, value.height);
}

Color ColorParser::ParseValue(std::string_view text) const
{
    return FromChannels<Color, float>(text, "Color", 1.0f);
}

std::string ColorParser::PrintValue(const Color& value) const
{
    return List(value.r, value.g, value.b, value.a);
}

Color32 Color32Parser::ParseValue(std::string_view text) const
{
    return FromChannels<Color32, uint8_t>(text, "Color32", 255);
}

std::string Color32Parser::PrintValue(const Color32& value) const
{
    return List(value.r, value.g, value.b, value.a);
}

Curve CurveParser::ParseValue(std::string_view text) const
{
    return StringParseUtility::ParseCurve(text);
}

std::string CurveParser::PrintValue(const Curve& value) const
{
    return StringParseUtility::ToString(value);
}

Gradient GradientParser::ParseValue(std::string_view text) const
{
    return StringParseUtility::ParseGradient(text);
}

std::string GradientParser::PrintValue(const Gradient& value) const
{
    return StringParseUtility::ToString(value);
}

} // namespace CorvaFramework
