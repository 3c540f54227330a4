// 64-bit integers as userdata: arithmetic (wrapping, as the runtime's unchecked arithmetic),
// comparison and text; the global tables "int64" and "uint64" make them from numbers or texts.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/lua/LuaModules.h"
#include "platform/lua/LuaObject.h"
#include "platform/lua/LuaStack.h"

namespace Platform::Lua::Detail
{
namespace
{

// Enumeration and object boxes take 24 bytes as well, so length alone cannot tell the kinds apart;
// this tag does.
constexpr std::uint64_t kInt64Magic = 0x36344c4155494e54ull;

struct Int64Box
{
    // Kept as the first member, so BoxAt can read it from a userdata of the same length before it
    // knows the kind.
    std::uint64_t magic;
    // The two's complement pattern of the value, whichever kind the box is; only division,
    // comparison, text and conversion to a double read it differently.
    std::uint64_t bits;
    bool isUnsigned;
};

const char kSignedMeta[] = "corva.int64";
const char kUnsignedMeta[] = "corva.uint64";

// Answers null for anything but a 64-bit box. The type test turns away light userdata, and the
// length test comes before the read of the tag, so a shorter block is never read past its end.
Int64Box* BoxAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Int64Box))
        return nullptr;
    auto* box = static_cast<Int64Box*>(lua_touserdata(L, index));
    return box->magic == kInt64Magic ? box : nullptr;
}

// Leaves the new box on top of the stack. The named metatable must exist in this state already,
// since luaL_getmetatable gives nil otherwise and the box would carry no operators.
void PushBox(lua_State* L, std::uint64_t bits, bool isUnsigned)
{
    auto* box = static_cast<Int64Box*>(lua_newuserdata(L, sizeof(Int64Box)));
    box->magic = kInt64Magic;
    box->bits = bits;
    box->isUnsigned = isUnsigned;
    luaL_getmetatable(L, isUnsigned ? kUnsignedMeta : kSignedMeta);
    lua_setmetatable(L, -2);
}

// An operand of a metamethod: a box, a number or a decimal text; errors in the script otherwise.
std::uint64_t Operand(lua_State* L, int index, bool& isUnsigned)
{
    if (Int64Box* box = BoxAt(L, index))
    {
        isUnsigned = box->isUnsigned;
        return box->bits;
    }
    if (lua_type(L, index) == LUA_TNUMBER)
    {
        const double value = lua_tonumber(L, index);
        const std::optional<std::uint64_t> bits = TryTruncateToUInt64(value);
        if (!bits)
            RaiseNoInteger(L, value, 64, false, true);
        return *bits;
    }
    luaL_error(L, "64-bit integer expected, got %s", luaL_typename(L, index));
    // Not reached, because luaL_error leaves by a jump; it only gives the compiler a return value.
    return 0;
}

struct Operands
{
    std::uint64_t a, b;
    bool isUnsigned;
};

// Reads arguments 1 and 2 and settles the kind of the result. With two boxes the left one decides,
// so int64 + uint64 gives an int64; for 5 + uint64 the left side is no box and the right one
// decides.
Operands Both(lua_State* L)
{
    bool ua = false, ub = false;
    bool boxA = BoxAt(L, 1) != nullptr;
    std::uint64_t a = Operand(L, 1, ua);
    std::uint64_t b = Operand(L, 2, ub);
    // A plain number takes the kind of the box it meets.
    bool isUnsigned = boxA ? ua : ub;
    return {a, b, isUnsigned};
}

int Add(lua_State* L)
{
    Operands o = Both(L);
    // Unsigned addition wraps by definition, where signed overflow would be undefined, and the
    // bits suit both kinds: the greatest uint64 plus 1 gives 0, the greatest int64 plus 1 gives
    // the least int64.
    PushBox(L, o.a + o.b, o.isUnsigned);
    return 1;
}

int Sub(lua_State* L)
{
    Operands o = Both(L);
    // 3 - 5 gives the same bits for both kinds: -2 as an int64, 18446744073709551614 as a uint64.
    PushBox(L, o.a - o.b, o.isUnsigned);
    return 1;
}

int Mul(lua_State* L)
{
    Operands o = Both(L);
    // The low 64 bits of a product do not depend on the sign, so one multiplication serves both
    // kinds.
    PushBox(L, o.a * o.b, o.isUnsigned);
    return 1;
}

int DivMod(lua_State* L, bool modulo)
{
    Operands o = Both(L);
    // Must come before either division, as an integer division by zero is undefined in C++ rather
    // than infinite as with Lua's doubles.
    if (o.b == 0)
        return luaL_error(L, "attempt to divide by zero");
    std::uint64_t result;
    if (o.isUnsigned)
        result = modulo ? o.a % o.b : o.a / o.b;
    else
    {
        // Signed division truncates toward zero and the remainder takes the sign of the dividend:
        // -7 / 2 gives -3 and -7 % 2 gives -1, where Lua's own % on numbers gives 1.
        auto a = static_cast<std::int64_t>(o.a);
        auto b = static_cast<std::int64_t>(o.b);
        if (b == -1) // the one overflowing case wraps
            result = modulo ? 0 : 0 - o.a;
        else
            result = static_cast<std::uint64_t>(modulo ? a % b : a / b);
    }
    PushBox(L, result, o.isUnsigned);
    return 1;
}

int Div(lua_State* L)
{
    return DivMod(L, false);
}

int Mod(lua_State* L)
{
    return DivMod(L, true);
}

int Unm(lua_State* L)
{
    bool isUnsigned = false;
    std::uint64_t a = Operand(L, 1, isUnsigned);
    // Negation modulo 2^64: the least int64 stays itself, and a uint64 of 1 becomes
    // 18446744073709551615.
    PushBox(L, 0 - a, isUnsigned);
    return 1;
}

// The kind decides the order of equal bit patterns: all bits set is -1 and below 0 when signed,
// but the greatest value when unsigned.
bool Less(const Operands& o, bool orEqual)
{
    if (o.isUnsigned)
        return orEqual ? o.a <= o.b : o.a < o.b;
    auto a = static_cast<std::int64_t>(o.a);
    auto b = static_cast<std::int64_t>(o.b);
    return orEqual ? a <= b : a < b;
}

// Lua 5.1 asks __eq only for two operands of the same type, so a box compared with a plain number
// is unequal without coming here.
int Eq(lua_State* L)
{
    Operands o = Both(L);
    lua_pushboolean(L, o.a == o.b);
    return 1;
}

int Lt(lua_State* L)
{
    lua_pushboolean(L, Less(Both(L), false));
    return 1;
}

int Le(lua_State* L)
{
    lua_pushboolean(L, Less(Both(L), true));
    return 1;
}

// The longest texts, the least int64 and the greatest uint64, have 20 characters, so the buffer
// always suffices and the error code needs no check. to_chars writes no terminator, hence the
// length from result.ptr.
std::string Text(const Int64Box& box)
{
    char buffer[32];
    auto result = box.isUnsigned ? std::to_chars(buffer, buffer + sizeof buffer, box.bits)
                                 : std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(box.bits));
    return std::string(buffer, result.ptr);
}

int ToString(lua_State* L)
{
    Int64Box* box = BoxAt(L, 1);
    if (box == nullptr)
        return luaL_error(L, "64-bit integer expected");
    std::string text = Text(*box);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int Concat(lua_State* L)
{
    // Pushes both operands again in order, boxes as text and the rest unchanged. With no box left
    // among them, lua_concat does not come back to this metamethod on their account.
    for (int i = 1; i <= 2; ++i)
    {
        if (Int64Box* box = BoxAt(L, i))
        {
            std::string text = Text(*box);
            lua_pushlstring(L, text.data(), text.size());
        }
        else
        {
            lua_pushvalue(L, i);
        }
    }
    lua_concat(L, 2);
    return 1;
}

int ToNumber(lua_State* L)
{
    Int64Box* box = BoxAt(L, 1);
    if (box == nullptr)
        return luaL_error(L, "64-bit integer expected");
    // A double holds every integer only up to 2^53, so larger values may round: 9007199254740993
    // becomes 9007199254740992.
    lua_pushnumber(L, box->isUnsigned ? static_cast<double>(box->bits)
                                      : static_cast<double>(static_cast<std::int64_t>(box->bits)));
    return 1;
}

// int64.new(value) / uint64.new(value): from a number, a decimal text or another box.
template <bool Unsigned> int New(lua_State* L)
{
    // Texts are parsed as integers, not through a Lua number, so that all 64 bits survive.
    if (lua_type(L, 1) == LUA_TSTRING)
    {
        size_t size = 0;
        const char* text = lua_tolstring(L, 1, &size);
        std::uint64_t bits = 0;
        std::from_chars_result result;
        if constexpr (Unsigned)
            result = std::from_chars(text, text + size, bits);
        else
        {
            std::int64_t value = 0;
            result = std::from_chars(text, text + size, value);
            bits = static_cast<std::uint64_t>(value);
        }
        // The end check refuses trailing characters: "12x" parses as 12 but stops at the x. An
        // empty text, a leading space or plus sign, a value out of range, and a minus sign for
        // uint64 fail as well.
        if (result.ec != std::errc() || result.ptr != text + size)
            return luaL_error(L, "'%s' is not a %s", text, Unsigned ? "uint64" : "int64");
        PushBox(L, bits, Unsigned);
        return 1;
    }
    bool ignored = false;
    // The kind of a given box is ignored and its bits are kept, so uint64.new(int64.new(-1)) gives
    // 18446744073709551615.
    PushBox(L, Operand(L, 1, ignored), Unsigned);
    return 1;
}

void MakeMetatable(lua_State* L, const char* name)
{
    static const luaL_Reg methods[] = {{"__add", Add},  {"__sub", Sub}, {"__mul", Mul},     {"__div", Div},
                                       {"__mod", Mod},  {"__unm", Unm}, {"__eq", Eq},       {"__lt", Lt},
                                       {"__le", Le},    {"__tostring", ToString}, {"__concat", Concat},
                                       {nullptr, nullptr}};
    luaL_newmetatable(L, name);
    luaL_register(L, nullptr, methods);
    // The table under __index holds the named methods, which lets a script write v:tonumber() on a
    // box.
    lua_newtable(L);
    lua_pushcfunction(L, ToNumber);
    lua_setfield(L, -2, "tonumber");
    lua_pushcfunction(L, ToString);
    lua_setfield(L, -2, "tostring");
    lua_setfield(L, -2, "__index");
    ProtectMetatable(L, -1);
    lua_pop(L, 1);
}

// The table's tonumber and tostring are the same functions as the box methods and take the box as
// their first argument, of either kind.
template <bool Unsigned> void MakeGlobal(lua_State* L, const char* name)
{
    lua_newtable(L);
    lua_pushcfunction(L, New<Unsigned>);
    lua_setfield(L, -2, "new");
    lua_pushcfunction(L, ToNumber);
    lua_setfield(L, -2, "tonumber");
    lua_pushcfunction(L, ToString);
    lua_setfield(L, -2, "tostring");
    lua_setglobal(L, name);
}

} // namespace

// Has to run in a state before any box is pushed there, as PushBox looks up the metatables made
// here.
void OpenInt64(lua_State* L)
{
    MakeMetatable(L, kSignedMeta);
    MakeMetatable(L, kUnsignedMeta);
    MakeGlobal<false>(L, "int64");
    MakeGlobal<true>(L, "uint64");
}

void PushInt64(lua_State* L, std::int64_t value)
{
    PushBox(L, static_cast<std::uint64_t>(value), false);
}

void PushUInt64(lua_State* L, std::uint64_t value)
{
    PushBox(L, value, true);
}

// Leaves `bits` and `isUnsigned` untouched when the value is no box.
bool ToInt64Box(lua_State* L, int index, std::uint64_t& bits, bool& isUnsigned)
{
    Int64Box* box = BoxAt(L, index);
    if (box == nullptr)
        return false;
    bits = box->bits;
    isUnsigned = box->isUnsigned;
    return true;
}

} // namespace Platform::Lua::Detail
