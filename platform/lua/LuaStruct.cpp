// "struct": pack, unpack and size of binary records by a format text, as the usual struct library:
//   > < = endianness (= is native), !n alignment (power of two up to 16; ! alone: 8), x a zero byte,
//   b B h H l L T i[n] I[n] integers (n of 1 to 8 bytes, default 4; l L T are 8), f d floats,
//   s a zero-terminated text, c[n] a text of n bytes (c0: its length comes from the value before it
//   when unpacking, from the text when packing). Every read is bounds-checked against the data.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include <lua.hpp>

#include "platform/lua/LuaModules.h"
#include "platform/lua/ScriptNumbers.h"

namespace Platform::Lua::Detail
{
namespace
{

// Converts between Lua values and binary records laid out by a format text. Pack, Unpack and Size
// each walk the text with a Format cursor: take one option character, let OptionSize consume its
// count, ask Padding for the gap, then handle the data and advance the position. Byte order and
// alignment live in the cursor, so a change of either applies to the options after it. PutInteger
// and GetInteger do the byte ordering for integers and floats alike. Bad formats and arguments end
// in Lua errors.
constexpr size_t kMaxCount = 1u << 30; // longest c[n]; a bigger count is a format error

// The read cursor over a format text plus the settings in force. It points into the Lua string
// without owning it, so that string must stay on the stack during the walk. With maxAlign at 1,
// nothing is padded until a '!' option raises it.
struct Format
{
    const char* at;
    const char* end;
    bool little = std::endian::native == std::endian::little;
    size_t maxAlign = 1;
};

// Reads the decimal digits at the cursor and leaves the cursor on the first character after them.
// Without a digit it returns the fallback and consumes nothing, so "i" gives 4 while "c0" gives a
// true 0.
size_t ReadCount(lua_State* L, Format& f, size_t fallback)
{
    if (f.at >= f.end || *f.at < '0' || *f.at > '9')
        return fallback;
    size_t n = 0;
    while (f.at < f.end && *f.at >= '0' && *f.at <= '9')
    {
        // The limit is tested after each digit rather than at the end, where a long run of digits
        // could already have wrapped around.
        n = n * 10 + static_cast<size_t>(*f.at++ - '0');
        if (n > kMaxCount)
            luaL_error(L, "struct: count too large in format");
    }
    return n;
}

// The size of one option (0 for options without data); reads its count.
size_t OptionSize(lua_State* L, Format& f, char option)
{
    switch (option)
    {
    case 'b':
    case 'B':
    case 'x':
        return 1;
    case 'h':
    case 'H':
        return 2;
    case 'l':
    case 'L':
    case 'T':
        return 8;
    case 'i':
    case 'I':
    {
        size_t n = ReadCount(L, f, 4);
        // PutInteger's buffer holds 8 bytes, so this limit also protects it.
        if (n < 1 || n > 8)
            luaL_error(L, "struct: integer size %d out of the limits [1,8]", static_cast<int>(n));
        return n;
    }
    case 'f':
        return 4;
    case 'd':
        return 8;
    case 'c':
        return ReadCount(L, f, 1);
    case 's':
    case ' ':
    case '<':
    case '>':
    case '=':
        return 0;
    case '!':
    {
        size_t n = ReadCount(L, f, 8);
        // A power of two shares no bit with its predecessor: 8 & 7 is 0, while 12 & 11 is 8 and is
        // refused.
        if (n == 0 || n > 16 || (n & (n - 1)) != 0)
            luaL_error(L, "struct: alignment %d is not a power of two up to 16", static_cast<int>(n));
        f.maxAlign = n;
        return 0;
    }
    default:
        luaL_error(L, "struct: invalid format option '%c'", option);
        return 0;
    }
}

void SetEndian(Format& f, char option)
{
    if (option == '<')
        f.little = true;
    else if (option == '>')
        f.little = false;
    else if (option == '=')
        f.little = std::endian::native == std::endian::little;
}

// Gives the zero bytes needed before an option so that it starts on a multiple of its size, capped
// by maxAlign. With size 4 and maxAlign 8, position 5 gives (4 - 1) & 3 = 3, and position 8 gives
// (4 - 0) & 3 = 0; the outer mask turns a full step into none. Texts and single bytes are never
// padded.
size_t Padding(const Format& f, size_t position, size_t size, char option)
{
    if (option == 'c' || option == 's' || option == 'x' || size <= 1 || f.maxAlign <= 1)
        return 0;
    size_t align = size < f.maxAlign ? size : f.maxAlign;
    return (align - (position & (align - 1))) & (align - 1);
}

// Writes the low bytes of the value, at most 8, and drops the higher ones without an error: 300
// packed as one byte becomes 44. In two bytes, 0x0102 is written 02 01 when little-endian and 01
// 02 otherwise.
void PutInteger(luaL_Buffer& b, std::uint64_t value, size_t size, bool little)
{
    char bytes[8];
    for (size_t i = 0; i < size; ++i)
        bytes[little ? i : size - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    luaL_addlstring(&b, bytes, size);
}

std::uint64_t GetInteger(const unsigned char* data, size_t size, bool little, bool isSigned)
{
    std::uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(data[little ? i : size - 1 - i]) << (8 * i);
    // Extends the sign bit through the upper bytes: two bytes holding 0xFFFE become
    // 0xFFFFFFFFFFFFFFFE, which is -2 as a signed integer. Eight bytes are left out because they
    // are already full width and a shift by 64 is undefined.
    if (isSigned && size < 8 && (value >> (8 * size - 1)) != 0)
        value |= ~std::uint64_t{0} << (8 * size);
    return value;
}

std::uint64_t IntegerArgument(lua_State* L, int arg)
{
    const lua_Number n = luaL_checknumber(L, arg);
    // Packed as the low bytes of its 64-bit integer.
    const std::optional<std::uint64_t> bits = TryTruncateToUInt64(n);
    // The dereference below relies on this call not returning.
    if (!bits)
        RaiseNoInteger(L, n, 64, false, true);
    return *bits;
}

// Takes the format as argument 1 and the values from argument 2 on. The position counts the bytes
// written so far, because alignment is relative to the start of the record.
int Pack(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    Format f{text, text + length};
    int arg = 2;
    size_t position = 0;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (f.at < f.end)
    {
        char option = *f.at++;
        size_t size = OptionSize(L, f, option);
        size_t pad = Padding(f, position, size, option);
        for (size_t i = 0; i < pad; ++i)
            luaL_addchar(&b, '\0');
        position += pad;
        switch (option)
        {
        case 'b':
        case 'B':
        case 'h':
        case 'H':
        case 'l':
        case 'L':
        case 'T':
        case 'i':
        case 'I':
            PutInteger(b, IntegerArgument(L, arg++), size, f.little);
            break;
        case 'x':
            luaL_addchar(&b, '\0');
            break;
        case 'f':
        {
            float value = static_cast<float>(luaL_checknumber(L, arg++));
            PutInteger(b, std::bit_cast<std::uint32_t>(value), 4, f.little);
            break;
        }
        case 'd':
        {
            double value = luaL_checknumber(L, arg++);
            PutInteger(b, std::bit_cast<std::uint64_t>(value), 8, f.little);
            break;
        }
        case 'c':
        case 's':
        {
            size_t l = 0;
            const char* s = luaL_checklstring(L, arg++, &l);
            if (option == 'c')
            {
                // For c0 the text's own length becomes the size, so the position below advances by
                // what was written. A fixed c[n] cuts a longer text and refuses a shorter one.
                if (size == 0)
                    size = l;
                luaL_argcheck(L, l >= size, arg - 1, "string too short");
                luaL_addlstring(&b, s, size);
            }
            else
            {
                // An embedded zero would end the text early when it is unpacked.
                luaL_argcheck(L, std::strlen(s) == l, arg - 1, "string contains zeros");
                luaL_addlstring(&b, s, l);
                luaL_addchar(&b, '\0');
                size = l + 1;
            }
            break;
        }
        default:
            SetEndian(f, option);
            break;
        }
        position += size;
    }
    luaL_pushresult(&b);
    return 1;
}

// Returns the unpacked values followed by the 1-based offset after the last byte read, which can
// serve as argument 3 of a further call. Results are Lua numbers, so 64-bit integers are exact
// only up to 2^53.
int Unpack(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    size_t dataLength = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(luaL_checklstring(L, 2, &dataLength));
    const std::optional<std::int64_t> init = TryTruncateToInt64(luaL_optnumber(L, 3, 1));
    // An offset one past the end is accepted, since a format that reads no data is still valid
    // there.
    luaL_argcheck(L, init && *init >= 1 && static_cast<std::uint64_t>(*init) <= dataLength + 1, 3,
                  "offset out of the data");
    size_t position = static_cast<size_t>(*init) - 1;
    Format f{text, text + length};
    int results = 0;
    while (f.at < f.end)
    {
        char option = *f.at++;
        size_t size = OptionSize(L, f, option);
        position += Padding(f, position, size, option);
        // The position is tested first because the unsigned subtraction would wrap if padding had
        // moved it past the end.
        if (position > dataLength || size > dataLength - position)
            return luaL_error(L, "struct: data string too short");
        luaL_checkstack(L, 2, "too many results");
        switch (option)
        {
        case 'b':
        case 'h':
        case 'l':
        case 'i':
            lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>(
                                  GetInteger(data + position, size, f.little, true))));
            ++results;
            break;
        case 'B':
        case 'H':
        case 'L':
        case 'T':
        case 'I':
            lua_pushnumber(L, static_cast<lua_Number>(GetInteger(data + position, size, f.little, false)));
            ++results;
            break;
        case 'f':
            lua_pushnumber(L, std::bit_cast<float>(static_cast<std::uint32_t>(GetInteger(data + position, 4, f.little, false))));
            ++results;
            break;
        case 'd':
            lua_pushnumber(L, std::bit_cast<double>(GetInteger(data + position, 8, f.little, false)));
            ++results;
            break;
        case 'c':
            if (size == 0)
            {
                // The length is the value unpacked just before.
                if (results == 0 || !lua_isnumber(L, -1))
                    return luaL_error(L, "struct: format 'c0' needs a previous size");
                const std::optional<std::int64_t> n = TryTruncateToInt64(lua_tonumber(L, -1));
                // The length is consumed, not returned: "Bc0" on the bytes 3, 'a', 'b', 'c' yields
                // "abc" and 5.
                lua_pop(L, 1);
                --results;
                // The check before the switch saw a size of 0, so the real length is tested here.
                if (!n || *n < 0 || static_cast<std::uint64_t>(*n) > dataLength - position)
                    return luaL_error(L, "struct: data string too short");
                size = static_cast<size_t>(*n);
            }
            lua_pushlstring(L, reinterpret_cast<const char*>(data + position), size);
            ++results;
            break;
        case 's':
        {
            const void* zero = std::memchr(data + position, 0, dataLength - position);
            if (zero == nullptr)
                return luaL_error(L, "struct: unfinished string in data");
            // The size counts the terminating zero so that the position skips it, while the pushed
            // text leaves it out.
            size = static_cast<size_t>(static_cast<const unsigned char*>(zero) - (data + position)) + 1;
            lua_pushlstring(L, reinterpret_cast<const char*>(data + position), size - 1);
            ++results;
            break;
        }
        default:
            SetEndian(f, option);
            break;
        }
        position += size;
    }
    lua_pushnumber(L, static_cast<lua_Number>(position + 1));
    return results + 1;
}

// Adds up sizes and padding without any data: "!4bi4" gives 1 + 3 + 4 = 8, and "bi4" gives 5.
int Size(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    Format f{text, text + length};
    size_t position = 0;
    while (f.at < f.end)
    {
        char option = *f.at++;
        size_t size = OptionSize(L, f, option);
        if (option == 's' || (option == 'c' && size == 0))
            return luaL_argerror(L, 1, "options 'c0' and 's' have no fixed size");
        position += Padding(f, position, size, option) + size;
    }
    lua_pushnumber(L, static_cast<lua_Number>(position));
    return 1;
}

} // namespace

int OpenStruct(lua_State* L)
{
    static const luaL_Reg functions[] = {{"pack", Pack}, {"unpack", Unpack}, {"size", Size}, {nullptr, nullptr}};
    lua_newtable(L);
    // With a null name the functions go into the table on top of the stack and no global is set.
    luaL_register(L, nullptr, functions);
    return 1;
}

} // namespace Platform::Lua::Detail
