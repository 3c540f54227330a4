#pragma once
// Conversions between objects, texts and values: enumeration members and numbers, colours and
// their RRGGBBAA texts, vectors from their texts, 64-bit ids in base 32, decimals and single bytes
// as byte arrays, and boxed objects to a wanted type. Objects are the client's boxed value.

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class ConvertUtility
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using TypeInfo = Platform::Runtime::TypeInfo;

    static constexpr char16_t NUMBER_COMBINE = u'|';
    static constexpr char16_t CONNECT_WORD = u',';
    static constexpr std::string_view UNEFFECTIVE_WORD = "null";
    // The base-32 digits in value order.
    static constexpr std::array<char, 32> NUMS = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a',
                                                  'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
                                                  'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v'};

    // ---- Enumerations --------------------------------------------------------------------------

    // A text names a member (exact letter case); an integer or enumeration value is a member's number.
    // False for a type that is not an enumeration and for other values.
    static bool IsEnumDefined(const TypeInfo& enumType, const Boxed& nameOrNumber);
    // Sets the number to -1, then to the member's value when the name is a member. For an enumeration
    // that is not of 32-bit numbers a member name is a BoxedCastError.
    static bool TryGetIndexByEnum(const TypeInfo& enumType, std::string_view name, int32_t& number);
    // Sets the name to "", then to the name of the member with that number. ArgumentException for an
    // enumeration that is not of 32-bit numbers.
    static bool TryGetEnumByIndex(const TypeInfo& enumType, int32_t number, std::string& name);
    // The value of the same enumeration with that number (member or not), cut to the enumeration's
    // width; null when the value is not an enumeration value.
    static Boxed IntToEnum(const Boxed& enumValue, int32_t number);

    // ---- Colours and vectors -------------------------------------------------------------------

    // Each channel times 255, rounded half to even, as "{0:X2}{1:X2}{2:X2}{3:X2}".
    static std::string ColorToHex(const Platform::Engine::Color& color);
    // "#" removed, padded with "f" to eight digits, read as RRGGBBAA; FormatException for a pair
    // that is not hexadecimal.
    static Platform::Engine::Color HexToColor(std::string_view text);
    // From the object's text with "RGBA(" and ")" removed, split at ",": FormatException for a part
    // that is no number, std::out_of_range for too few parts, ArgumentException for null.
    static Platform::Engine::Color GetColor(const Boxed& value);
    // The same from the text with "(" and ")" removed.
    static Platform::Engine::Vector2 GetVector2(const Boxed& value);
    static Platform::Engine::Vector3 GetVector3(const Boxed& value);
    static Platform::Engine::Vector4 GetVector4(const Boxed& value);

    // ---- 64-bit ids as text --------------------------------------------------------------------

    // Base 32 with NUMS, most significant digit first, no leading zeros.
    static std::string uLong2Str(uint64_t value);
    // Each UTF-16 unit is a digit (0 when it is none of NUMS), modulo 2 to the 64.
    static uint64_t Str2uLong(std::string_view text);

    // ---- Decimals and single bytes -------------------------------------------------------------

    // The four words lo, mid, hi, flags, each little-endian.
    static std::vector<uint8_t> DecimalToBytes(const Platform::Runtime::Decimal& value);
    // 16 to 19 bytes (the rest ignored) with a valid flags word, else ArgumentException.
    static Platform::Runtime::Decimal BytesToDecimal(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> ByteToBytes(uint8_t value);
    static std::vector<uint8_t> SByteToBytes(int8_t value);
    // The first byte (the index is not consulted); EndOfStreamError for no bytes.
    static uint8_t BytesToByte(std::span<const uint8_t> bytes, int32_t index);
    static int8_t BytesToSByte(std::span<const uint8_t> bytes);

    // ---- Objects -------------------------------------------------------------------------------

    // The object's text form; "" for null.
    static std::string ObjectToString(const Boxed& value);
    // The object changed to T (an integer, float, double, bool, std::string or
    // std::optional<std::string>) by the runtime's conversion; null gives T's default. A failure
    // goes to the engine's exception log and gives T's default.
    template <class T> static T Get(const Boxed& value);
    // Int32 when the text reads as one, else Single (groups allowed), else Boolean, else String.
    static const TypeInfo& GetStringConvertType(std::string_view text);
    // String, Single, Boolean and Int32 by type; the engine's value types by short name; engine
    // objects as the scene-object or base object type; null for anything else.
    static const TypeInfo* GetObjectType(const Boxed& value);
    // The type among Boolean, Int32, Single, String and the engine's value and object types whose
    // short name is the name; null otherwise.
    static const TypeInfo* GetObjectTypeByName(std::optional<std::string_view> name);
    // The assembly of the program's own types.
    static std::string_view GetAssembly();

private:
    static void LogConversionFailure(const std::exception& error);
};

namespace ConvertDetail
{
// Single.TryParse with the invariant culture's default style: the number rules of NumberText plus
// group separators after the first digit of the integral part.
bool TryParseSingle(std::string_view text, float& value);
} // namespace ConvertDetail

template <class T> T ConvertUtility::Get(const Boxed& value)
{
    if (value.IsNull())
    {
        return T{};
    }
    try
    {
        if constexpr (std::is_same_v<T, std::optional<std::string>>)
        {
            return value.ToString();
        }
        else
        {
            return value.ConvertTo<T>();
        }
    }
    catch (const std::exception& error)
    {
        LogConversionFailure(error);
        return T{};
    }
}

} // namespace CorvaFramework
