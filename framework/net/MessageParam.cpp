/*
 * Turns the stored variant into text, a boolean, an enumeration value or a number by visiting the
 * alternative it holds. A combination without a rule ends in Fail, whose exception names the
 * stored type and the target. Whole numbers share one path, ToWhole, which reports failure by its
 * result and leaves the throwing to ToSigned and ToUnsigned. The parameter table at the end is a
 * plain vector searched from the front by key equality.
 */
#include "framework/net/MessageParam.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace CorvaFramework
{

namespace
{

// Merges several lambdas into one visitor. For std::visit a lambda naming the exact type wins over
// a generic one, so the auto cases below receive just the types not named beside them.
template <class... F> struct Overload : F...
{
    using F::operator()...;
};
template <class... F> Overload(F...) -> Overload<F...>;

std::string_view Trim(std::string_view text)
{
    const auto space = [](char c)
    { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

// Folds A to Z and compares other bytes as they are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
        {
            return false;
        }
    }
    return true;
}

// Whole text as a number in the invariant form: white space around, an optional sign, digits.
template <class T> bool ParseNumber(std::string_view text, T& value)
{
    text = Trim(text);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is taken off here.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at the x and fails, and "1.5" fails for a whole
    // number although the double 1.5 converts to 2. A value too large for T fails through ec.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// General format with the runtime's significant digits (7 for single, 15 for double).
std::string FormatFloating(double value, int digits)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Negative zero compares equal to 0 as well and loses its sign here.
    if (value == 0)
    {
        return "0";
    }
    char buffer[64];
    // The digit limit hides the widening of a float: 0.1f is 0.10000000149 as a double, and seven
    // digits give "0.1". Large values take the exponent form, so 1e20 becomes "1E+20" after the
    // loop below.
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, digits);
    std::string text(buffer, result.ptr);
    for (char& c : text)
    {
        if (c == 'e')
        {
            c = 'E';
        }
    }
    return text;
}

std::string Utf16UnitText(char16_t unit)
{
    // Half of a surrogate pair has no UTF-8 form of its own, so it becomes U+FFFD. Other units
    // take one to three bytes: 0x20AC gives E2 82 AC.
    const uint32_t c = (unit >= 0xD800 && unit <= 0xDFFF) ? 0xFFFD : unit;
    std::string text;
    if (c < 0x80)
    {
        text += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

// Floating point to a whole number: nearest, halves to even; outside [min, max] fails.
template <class T> bool RoundToWhole(double value, T min, T max, T& out)
{
    if (!std::isfinite(value))
    {
        return false;
    }
    // 2.5 becomes 2 and 3.5 becomes 4 under the default rounding mode.
    const double rounded = std::nearbyint(value);
    // The upper test is "less than max + 1" because the largest int64_t is not a double: it turns
    // into 2^63, and adding 1 leaves it there. A "less or equal" test would admit 2^63, whose cast
    // to int64_t is undefined.
    if (!(rounded >= static_cast<double>(min) && rounded < static_cast<double>(max) + 1.0))
    {
        return false;
    }
    out = static_cast<T>(rounded);
    return true;
}

// A character counts by its code.
template <class V> auto WholeNumber(V value)
{
    // std::cmp_less and std::cmp_greater do not accept character types, so a char16_t is widened
    // first.
    if constexpr (std::is_same_v<V, char16_t>)
    {
        return static_cast<uint32_t>(value);
    }
    else
    {
        return value;
    }
}

// Any stored number, boolean, character or numeric text as a whole number within [min, max].
template <class Out> bool ToWhole(const MessageParam::Value& value, Out min, Out max, Out& out)
{
    return std::visit(
        Overload{
            [&](bool v) { return out = v ? 1 : 0, true; },
            [&](float v) { return RoundToWhole<Out>(v, min, max, out); },
            [&](double v) { return RoundToWhole<Out>(v, min, max, out); },
            [&](const std::string& v) { return ParseNumber(v, out) && out >= min && out <= max; },
            [&](auto v)
            {
                if constexpr (std::is_integral_v<decltype(v)>)
                {
                    const auto n = WholeNumber(v);
                    // These comparisons respect the sign: -1 against an unsigned minimum of 0
                    // counts as less, where a plain comparison would convert it to a huge number.
                    if (std::cmp_less(n, min) || std::cmp_greater(n, max))
                    {
                        return false;
                    }
                    out = static_cast<Out>(n);
                    return true;
                }
                else
                {
                    // Null, enumeration values and objects end here.
                    return false;
                }
            },
        },
        value);
}

const char* TypeNameOf(const MessageParam::Value& value)
{
    // The order must follow the alternatives of MessageParam::Value, since index() picks the name:
    // int32_t has index 7 and gives "Int32". A new alternative needs its name at the same place.
    static const char* const names[] = {"null",   "Boolean", "Char",   "SByte", "Byte",   "Int16",
                                        "UInt16", "Int32",   "UInt32", "Int64", "UInt64", "Single",
                                        "Double", "String",  "Enum",   "Object"};
    return names[value.index()];
}

} // namespace

std::string MessageParam::Describe() const
{
    // Objects and null are dealt with first because ToText throws for the one and gives an empty
    // text for the other.
    if (const auto* o = std::get_if<ObjectValue>(&m_Value))
    {
        return o->text(o->object.get());
    }
    if (IsNull())
    {
        return "null";
    }
    return ToText();
}

void MessageParam::Fail(const char* target) const
{
    throw MessageParamCastError(std::string("Invalid cast from '") + TypeNameOf(m_Value) + "' to '" + target +
                                "'.");
}

MessageParam MessageParam::ToObject() const
{
    // An object fails here; null and the other values come back as a copy.
    if (std::holds_alternative<ObjectValue>(m_Value))
    {
        Fail("Object");
    }
    return *this;
}

std::string MessageParam::ToText() const
{
    // The generic case is left with the integers. std::to_string promotes the 8-bit ones, so they
    // print as numbers and not as characters.
    return std::visit(
        Overload{
            [](std::monostate) { return std::string(); },
            [](bool v) { return std::string(v ? "True" : "False"); },
            [](char16_t v) { return Utf16UnitText(v); },
            [](float v) { return FormatFloating(v, 7); },
            [](double v) { return FormatFloating(v, 15); },
            [](const std::string& v) { return v; },
            [](const EnumValue& v) { return v.text(v.value); },
            [this](const ObjectValue&) -> std::string { Fail("String"); },
            [](auto v) { return std::to_string(v); },
        },
        m_Value);
}

bool MessageParam::ToBool() const
{
    return std::visit(
        Overload{
            [](bool v) { return v; },
            [](float v) { return v != 0; },
            [](double v) { return v != 0; },
            [this](const std::string& v)
            {
                // " true " is accepted, but "1" and an empty text fail.
                const std::string_view text = Trim(v);
                if (EqualsIgnoreCase(text, "True"))
                {
                    return true;
                }
                if (!EqualsIgnoreCase(text, "False"))
                {
                    Fail("Boolean");
                }
                return false;
            },
            [this](auto v) -> bool
            {
                using V = decltype(v);
                if constexpr (std::is_integral_v<V> && !std::is_same_v<V, char16_t>)
                {
                    return v != 0;
                }
                else
                {
                    Fail("Boolean");
                }
            },
        },
        m_Value);
}

int64_t MessageParam::ToEnum(std::type_index type) const
{
    const auto* e = std::get_if<EnumValue>(&m_Value);
    // The type must match exactly; a plain number or a name in text form does not become an
    // enumeration value.
    if (e == nullptr || e->type != type)
    {
        Fail("Enum");
    }
    return e->value;
}

double MessageParam::ToDouble(bool single) const
{
    // The flag changes the name in the error; the narrowing to float is done by ConvertTo.
    const char* target = single ? "Single" : "Double";
    return std::visit(
        Overload{
            [](bool v) { return v ? 1.0 : 0.0; },
            [](float v) { return static_cast<double>(v); },
            [](double v) { return v; },
            [&](const std::string& v)
            {
                double value = 0;
                if (!ParseNumber(v, value))
                {
                    Fail(target);
                }
                return value;
            },
            [&](auto v) -> double
            {
                using V = decltype(v);
                if constexpr (std::is_integral_v<V> && !std::is_same_v<V, char16_t>)
                {
                    return static_cast<double>(v);
                }
                else
                {
                    Fail(target);
                }
            },
        },
        m_Value);
}

int64_t MessageParam::ToSigned(int64_t min, int64_t max) const
{
    int64_t out = 0;
    // The bounds are those of the final type. For int8_t, 127.4 rounds to 127 and passes, while
    // 127.5 rounds to 128 and fails.
    if (!ToWhole(m_Value, min, max, out))
    {
        Fail("Integer");
    }
    return out;
}

uint64_t MessageParam::ToUnsigned(uint64_t max) const
{
    uint64_t out = 0;
    // Out is spelled out because the literal 0 is an int and would clash with max in deduction.
    // -0.4 rounds to zero and passes; -1 fails.
    if (!ToWhole<uint64_t>(m_Value, 0, max, out))
    {
        Fail("Integer");
    }
    return out;
}

MessageParams::MessageParams(std::initializer_list<Entry> entries)
{
    for (const auto& [key, value] : entries)
    {
        // Going through Set keeps keys unique: a key listed twice stays at its first place with
        // its last value.
        Set(key, value);
    }
}

void MessageParams::Set(MessageParam key, MessageParam value)
{
    for (auto& entry : m_Entries)
    {
        // Equality includes the stored type, so an int32_t 1 and an int64_t 1 are two keys. A
        // replaced value keeps its place in the order.
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    }
    m_Entries.emplace_back(std::move(key), std::move(value));
}

const MessageParam* MessageParams::Find(const MessageParam& key) const
{
    for (const auto& entry : m_Entries)
    {
        if (entry.first == key)
        {
            return &entry.second;
        }
    }
    // nullptr means the key is absent; a key stored with a null value gives a pointer to a
    // parameter whose IsNull is true.
    return nullptr;
}

} // namespace CorvaFramework
