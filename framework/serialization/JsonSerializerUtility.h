#pragma once
// JSON text to boxed values and back, for web answers, channel SDK callbacks and the parameter
// objects handed to them. The reader is lax (commas may be missing, repeated or trailing) and
// works on UTF-16 units; objects become Hashtables (System.Collections.Hashtable), arrays
// List<object>, numbers doubles. An object whose "__type" names a record type of the registry
// becomes that record. Nesting deeper than MAX_DEPTH fails the text.
//
// Writing: texts, dictionaries (", " between the members of a Hashtable, "," for others), lists,
// arrays and byte blocks, null, numbers (singles in their 7-digit general form, doubles so that
// they read back, integers and decimals exactly; non-finite numbers as null), enumeration names,
// booleans, characters as one-unit texts, date-times in their ISO 8601 form, bit arrays as arrays of
// booleans, the engine's vectors and rotation as arrays, and records (key/value pairs among them) as
// objects of their public fields and properties with "__type".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/Boxed.h"

namespace Platform::Runtime
{
class BoxedDictionary;
class BoxedList;
} // namespace Platform::Runtime

namespace CorvaFramework
{

class JsonSerializerUtility
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using TypeInfo = Platform::Runtime::TypeInfo;

    static constexpr int TOKEN_NONE = 0;
    static constexpr int TOKEN_CURLY_OPEN = 1;
    static constexpr int TOKEN_CURLY_CLOSE = 2;
    static constexpr int TOKEN_SQUARED_OPEN = 3;
    static constexpr int TOKEN_SQUARED_CLOSE = 4;
    static constexpr int TOKEN_COLON = 5;
    static constexpr int TOKEN_COMMA = 6;
    static constexpr int TOKEN_STRING = 7;
    static constexpr int TOKEN_NUMBER = 8;
    static constexpr int TOKEN_TRUE = 9;
    static constexpr int TOKEN_FALSE = 10;
    static constexpr int TOKEN_NULL = 11;

    // Objects and arrays inside each other up to this depth; one deeper fails the text.
    static constexpr int MAX_DEPTH = 256;

    // One value from the start of the text; what follows it is not looked at. The flag is set, then
    // cleared for a text that is not well formed (the answer is then null). No text gives null.
    static Boxed Decode(std::optional<std::string_view> json, bool& success);
    static Boxed Decode(std::optional<std::string_view> json);
    // UTF-8 bytes, ill-formed sequences replaced; a byte-order mark fails.
    static Boxed Decode(std::span<const uint8_t> bytes);
    // Fills the instance (a class record in place, a value record in its box) from the text.
    static void Decode(Boxed& instance, std::string_view json);
    // The decoded value converted to the type; null when it does not decode or is not of the type.
    static Boxed Decode(const TypeInfo& type, std::string_view json);
    static Boxed Decode(const TypeInfo& type, std::span<const uint8_t> bytes);
    template <class T> static std::optional<T> Decode(std::string_view json);
    template <class T> static std::optional<T> Decode(std::span<const uint8_t> bytes);

    // None when some part cannot be written (nesting beyond MAX_DEPTH, as a cycle gives).
    static std::optional<std::string> Encode(const Boxed& value);

    // A decoded value converted to the type, filling `instance` when one is given. Throws
    // BoxedCastError (and its kinds) for a value that does not convert, ArgumentException for an
    // unknown enumeration name, std::logic_error for a type that cannot be made without arguments
    // (texts, arrays).
    static Boxed PopulateObject(const TypeInfo& type, const Boxed& value);
    static Boxed PopulateObject(const TypeInfo& type, const Boxed& value, Boxed instance);

    // Present, and its text reads as a single-precision number.
    static bool IsNumeric(const Boxed& value);

    // ---- The reader's steps, over UTF-16 units; `index` moves as they read ----------------------
    static Boxed ParseValue(std::u16string_view json, size_t& index, bool& success);
    static Boxed ParseObject(std::u16string_view json, size_t& index, bool& success);
    static Boxed ParseArray(std::u16string_view json, size_t& index, bool& success);
    // Skips blanks and the opening unit unread.
    static std::string ParseString(std::u16string_view json, size_t& index, bool& success);
    // The run of "0123456789+-.eE" as a double with an optional leading or trailing sign.
    static double ParseNumber(std::u16string_view json, size_t& index, bool& success);
    static int NextToken(std::u16string_view json, size_t& index);
    static int LookAhead(std::u16string_view json, size_t index);
    // Space, tab, line feed and carriage return.
    static void EatWhitespace(std::u16string_view json, size_t& index);
    // The last unit of the number run from `index`; index - 1 when there is none.
    static std::ptrdiff_t GetLastIndexOfNumber(std::u16string_view json, size_t index);

    // ---- The writer's steps, appending to `builder` ---------------------------------------------
    static bool SerializeValue(const Boxed& value, std::string& builder);
    // Members separated by ", ".
    static bool SerializeObject(const Platform::Runtime::BoxedDictionary& table, std::string& builder);
    // Members separated by ",".
    static bool SerializeDictionary(const Platform::Runtime::BoxedDictionary& dictionary,
                                    std::string& builder);
    static bool SerializeArray(const Platform::Runtime::BoxedList& list, std::string& builder);
    // Per UTF-16 unit: the short escapes, printable ASCII as it is, everything else as \u and four
    // lower-case hexadecimal digits; "/" is not escaped.
    static bool SerializeString(std::string_view text, std::string& builder);
    static bool SerializeNumber(float number, std::string& builder);
    static bool SerializeNumber(double number, std::string& builder);
    static bool SerializeNumber(int32_t number, std::string& builder);
    static bool SerializeNumber(int64_t number, std::string& builder);
    static bool SerializeNumber(uint64_t number, std::string& builder);
};

template <class T> std::optional<T> JsonSerializerUtility::Decode(std::string_view json)
{
    const Boxed value = Decode(Platform::Runtime::TypeOf<T>(), json);
    return value.IsNull() ? std::nullopt : std::optional<T>(value.template Get<T>());
}

template <class T> std::optional<T> JsonSerializerUtility::Decode(std::span<const uint8_t> bytes)
{
    const Boxed value = Decode(Platform::Runtime::TypeOf<T>(), bytes);
    return value.IsNull() ? std::nullopt : std::optional<T>(value.template Get<T>());
}

} // namespace CorvaFramework
