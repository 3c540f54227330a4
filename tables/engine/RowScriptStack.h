#pragma once
// The script forms of the column values the engine's values do not cover, and of a row's keyed byte
// form. Values are plain Lua tables: a curve the list of its keys {time, value, inTangent, outTangent}
// (nil for none); a sprite {atlasKey, alignment, border, name, pivot, rect}; a key-value pair {Key, Value} (an absent text nil);
// the keyed byte form {column name = {bytes}}. A field a script leaves out of an argument reads as 0 (a
// sprite's name as absent).
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "framework/serialization/Curve.h"
#include "framework/serialization/SpriteData.h"
#include "framework/utility/Pair.h"
#include "platform/lua/LuaEngineValues.h"
#include "platform/lua/LuaStack.h"
#include "tables/engine/ColumnTextStack.h"
#include "tables/engine/Columns.h"
#include "tables/engine/RowScript.h"

namespace Platform::Lua
{

// A curve column holds a shared curve or none; scripts see the list of its keys, a copy.
template <> struct Stack<std::shared_ptr<CorvaFramework::Curve>>
{
    static void Push(lua_State* L, const std::shared_ptr<CorvaFramework::Curve>& value)
    {
        if (value)
            Stack<std::vector<Engine::Keyframe>>::Push(L, value->keys);
        else
            lua_pushnil(L);
    }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || lua_istable(L, index); }
    static std::shared_ptr<CorvaFramework::Curve> Get(lua_State* L, int index)
    {
        if (lua_isnil(L, index))
            return nullptr;
        return std::make_shared<CorvaFramework::Curve>(Stack<std::vector<Engine::Keyframe>>::Get(L, index));
    }
};

template <> struct Stack<CorvaFramework::SpriteData>
{
    static void Push(lua_State* L, const CorvaFramework::SpriteData& value)
    {
        lua_createtable(L, 0, 6);
        Detail::SetField(L, "atlasKey", value.atlasKey);
        Detail::SetField(L, "alignment", value.alignment);
        Detail::SetField(L, "border", value.border);
        Detail::SetField(L, "name", value.name);
        Detail::SetField(L, "pivot", value.pivot);
        Detail::SetField(L, "rect", value.rect);
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static CorvaFramework::SpriteData Get(lua_State* L, int index)
    {
        index = Detail::RequireTable(L, index, "SpriteData");
        CorvaFramework::SpriteData sprite;
        sprite.atlasKey = Detail::FieldOr(L, index, "atlasKey", int32_t{0});
        sprite.alignment = Detail::FieldOr(L, index, "alignment", int32_t{0});
        sprite.border = Detail::FieldOr(L, index, "border", Engine::Vector4());
        sprite.name = Detail::FieldOr(L, index, "name", std::optional<std::string>());
        sprite.pivot = Detail::FieldOr(L, index, "pivot", Engine::Vector2());
        sprite.rect = Detail::FieldOr(L, index, "rect", Engine::Rect());
        return sprite;
    }
};

// A pair's absent text reads as nil, and nil (or a field left out) written makes it absent.
template <> struct Stack<CorvaFramework::Columns::TextPair>
{
    using TextPair = CorvaFramework::Columns::TextPair;
    using Text = CorvaFramework::Columns::ColumnText;

    static void Push(lua_State* L, const TextPair& value)
    {
        lua_createtable(L, 0, 2);
        Detail::SetField(L, "Key", value.Key);
        Detail::SetField(L, "Value", value.Value);
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static TextPair Get(lua_State* L, int index)
    {
        index = Detail::RequireTable(L, index, "Pair");
        return TextPair(Detail::FieldOr(L, index, "Key", Text()), Detail::FieldOr(L, index, "Value", Text()));
    }
};

template <> struct Stack<CorvaFramework::RowScript::ByteEntries>
{
    using Entries = CorvaFramework::RowScript::ByteEntries;

    static void Push(lua_State* L, const Entries& value)
    {
        lua_createtable(L, 0, static_cast<int>(value.data.Count()));
        for (const auto& [name, bytes] : value.data)
        {
            Stack<std::vector<uint8_t>>::Push(L, bytes);
            lua_setfield(L, -2, name.c_str());
        }
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static Entries Get(lua_State* L, int index)
    {
        index = Detail::RequireTable(L, index, "table of column bytes");
        Entries entries;
        Detail::StackGuard guard(L);
        lua_pushnil(L);
        while (lua_next(L, index) != 0)
        {
            // A key that is no text names no column; lua_tostring would also turn a number key in place.
            if (lua_type(L, -2) != LUA_TSTRING)
                Detail::ThrowExpected(L, index, "table of column bytes");
            size_t length = 0;
            const char* name = lua_tolstring(L, -2, &length);
            entries.data.Set(std::string(name, length), Stack<std::vector<uint8_t>>::Get(L, -1));
            lua_pop(L, 1);
        }
        return entries;
    }
};

} // namespace Platform::Lua
