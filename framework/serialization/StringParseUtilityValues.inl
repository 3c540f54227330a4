#pragma once

// Template definitions of the value section of StringParseUtility; included by its header.

#include "framework/serialization/StringParseUtility.h"

namespace Platform::Runtime
{
struct Decimal;
}

namespace CorvaFramework
{

namespace StringParseDetail
{
template <class T> inline constexpr bool IsOptional = false;
template <class T> inline constexpr bool IsOptional<std::optional<T>> = true;
template <class T> inline constexpr bool IsVector = false;
template <class T, class A> inline constexpr bool IsVector<std::vector<T, A>> = true;
template <class T>
concept Number = Platform::Runtime::Integer<T> || std::same_as<T, float> || std::same_as<T, double>;
// The number type an enumeration is read and written as.
template <class E>
using EnumNumber = std::conditional_t<Platform::Runtime::Integer<std::underlying_type_t<E>>,
                                      std::underlying_type_t<E>, int64_t>;

std::string_view TrimChars(std::string_view text, std::string_view chars) noexcept;
// Every piece between separators, empty pieces included.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);
[[noreturn]] void ThrowNullText();
[[noreturn]] void ThrowNoTextForm(std::type_index type);
bool ParseBoolean(std::string_view text);
char16_t ParseChar(std::string_view text);
std::string CharToString(char16_t unit);
// The general conversion of a text to the decimal number: digits with an optional sign and one decimal
// point, white space around, at most 28 digits after the point; none when it does not read.
std::optional<Platform::Runtime::Decimal> ReadDecimal(std::string_view text);
Platform::Runtime::Decimal ParseDecimal(std::string_view text);
std::string DecimalToString(const Platform::Runtime::Decimal& value);

// Enumerations: a text that starts with a digit or a sign is a number; otherwise names joined by
// commas, each without white space, looked up and combined.
bool StartsLikeNumber(std::string_view text) noexcept;
using EnumMemberLookup = bool (*)(std::type_index enumType, std::string_view name, int64_t& value);
int64_t ParseEnumNames(std::string_view text, std::type_index enumType, EnumMemberLookup lookup);
} // namespace StringParseDetail

template <class T> T StringParseUtility::Parse(std::type_identity<T>, std::optional<std::string_view> text)
{
    using namespace StringParseDetail;
    if (!text)
    {
        ThrowNullText();
    }
    const std::string_view s = *text;
    if constexpr (IsOptional<T>)
    {
        return T(Parse(std::type_identity<typename T::value_type>{}, s));
    }
    else if constexpr (std::same_as<T, bool>)
    {
        return ParseBoolean(s);
    }
    else if constexpr (std::same_as<T, char16_t>)
    {
        return ParseChar(s);
    }
    else if constexpr (Number<T>)
    {
        return Platform::Runtime::Parse<T>(s);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        return ParseEnum<T>(s);
    }
    else if constexpr (std::same_as<T, std::string>)
    {
        return std::string(s);
    }
    else if constexpr (IsVector<T>)
    {
        return ParseElements<typename T::value_type>(s, ',', true);
    }
    else if constexpr (HasStringParser<T>)
    {
        return typename ParserOf<T>::type{}.ParseValue(s);
    }
    else if constexpr (std::same_as<T, Platform::Runtime::Decimal>)
    {
        return ParseDecimal(s);
    }
    else
    {
        ThrowNoTextForm(typeid(T));
    }
}

template <class T>
T StringParseUtility::Parse(std::type_identity<T> type, std::optional<std::string_view> text,
                            std::optional<std::string_view> defaultValue)
{
    try
    {
        return Parse(type, text);
    }
    catch (const std::exception&)
    {
        return Parse(type, defaultValue);
    }
}

template <class T> T StringParseUtility::Parse(std::optional<std::string_view> text)
{
    if (!text || text->empty())
    {
        return T{};
    }
    return Parse(std::type_identity<T>{}, text);
}

template <class T> T StringParseUtility::Parse(std::optional<std::string_view> text, T defaultValue)
{
    try
    {
        return Parse<T>(text);
    }
    catch (const std::exception&)
    {
        return defaultValue;
    }
}

template <class T> bool StringParseUtility::TryParse(std::optional<std::string_view> text, T& value)
{
    try
    {
        value = Parse<T>(text);
        return true;
    }
    catch (const std::exception&)
    {
        value = T{};
        return false;
    }
}

template <class T> std::string StringParseUtility::ToString(const T& value)
{
    using namespace StringParseDetail;
    if constexpr (IsOptional<T>)
    {
        return value ? ToString(*value) : std::string();
    }
    else if constexpr (std::same_as<T, bool> || Number<T>)
    {
        return Platform::Runtime::ToString(value);
    }
    else if constexpr (std::same_as<T, char16_t>)
    {
        return CharToString(value);
    }
    else if constexpr (std::same_as<T, Platform::Runtime::Decimal>)
    {
        return DecimalToString(value);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        return Platform::Runtime::ToString(static_cast<EnumNumber<T>>(value));
    }
    else if constexpr (std::is_pointer_v<T> && std::convertible_to<T, std::string_view>)
    {
        return value != nullptr ? std::string(value) : std::string();
    }
    else if constexpr (std::convertible_to<const T&, std::string_view>)
    {
        return std::string(std::string_view(value));
    }
    else if constexpr (HasStringParser<T>)
    {
        return typename ParserOf<T>::type{}.PrintValue(value);
    }
    else if constexpr (std::ranges::input_range<T>)
    {
        return ArrayToString(value);
    }
    else if constexpr (requires { std::string(value.ToString()); })
    {
        return value.ToString();
    }
    else
    {
        ThrowNoTextForm(typeid(T));
    }
}

template <class T>
std::vector<T> StringParseUtility::ParseArray(std::optional<std::string_view> text, char separator)
{
    return ParseElements<T>(text.value_or(std::string_view{}), separator, false);
}

template <class T>
bool StringParseUtility::ParseArray(std::optional<std::string_view> text, std::vector<T>& array,
                                    char separator)
{
    try
    {
        array = ParseArray<T>(text, separator);
        return true;
    }
    catch (const std::exception&)
    {
        array.clear();
        return false;
    }
}

template <std::ranges::input_range R> std::string StringParseUtility::ArrayToString(const R& sequence)
{
    std::string text;
    bool first = true;
    for (const auto& item : sequence)
    {
        text += first ? '(' : ',';
        text += ToString(item);
        first = false;
    }
    if (!first)
    {
        text += ')';
    }
    return text;
}

template <class E> E StringParseUtility::ParseEnum(std::string_view text)
{
    const std::string_view trimmed = Utf16::TrimWhiteSpace(text);
    if (StringParseDetail::StartsLikeNumber(trimmed))
    {
        return static_cast<E>(Platform::Runtime::Parse<StringParseDetail::EnumNumber<E>>(trimmed));
    }
    return static_cast<E>(StringParseDetail::ParseEnumNames(trimmed, typeid(E), &TryGetEnumMember));
}

template <class T>
std::vector<T> StringParseUtility::ParseElements(std::string_view text, char separator, bool strict)
{
    std::vector<T> elements;
    const std::string_view body = StringParseDetail::TrimChars(text, TRIM_CHARS);
    if (body.empty())
    {
        return elements;
    }
    for (const std::string_view part : StringParseDetail::SplitAt(body, separator))
    {
        const std::string_view item = Utf16::TrimWhiteSpace(part);
        elements.push_back(strict ? Parse(std::type_identity<T>{}, item) : Parse<T>(item));
    }
    return elements;
}

} // namespace CorvaFramework
