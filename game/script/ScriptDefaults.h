#pragma once
// Script forms of a function whose trailing parameters have defaults: one form per argument count,
// from the required ones up to all, each filling the rest from the defaults. The binder picks the
// form by the count, so scripts may leave defaulted arguments out from the right.
//
//   FunctionWithDefaults<3>(table, "MessageBox", &GameScriptAPI::MessageBox, defaults);
//
// `defaults` holds a value for every parameter; the first `Required` are never read.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/lua/LuaBinder.h"

namespace CorvaGame::ScriptDefaults
{

template <class Taken, class R, class... P> struct PrefixCall;

// Takes the first sizeof...(I) parameters by value and calls with the defaults for the others.
template <std::size_t... I, class R, class... P> struct PrefixCall<std::index_sequence<I...>, R, P...>
{
    using Values = std::tuple<std::decay_t<P>...>;

    R (*function)(P...);
    Values defaults;

    R operator()(std::tuple_element_t<I, Values>... args) const
    {
        Values values = defaults;
        ((std::get<I>(values) = std::move(args)), ...);
        return std::apply(function, values);
    }
};

template <std::size_t Required, class R, class... P, std::size_t... K>
Platform::Lua::LuaTableBinder& AddForms(Platform::Lua::LuaTableBinder& table, const char* name,
                                        R (*function)(P...), const std::tuple<std::decay_t<P>...>& defaults,
                                        std::index_sequence<K...>)
{
    return table.Function(name,
                          PrefixCall<std::make_index_sequence<Required + K>, R, P...>{function, defaults}...);
}

template <std::size_t Required, class R, class... P>
Platform::Lua::LuaTableBinder& FunctionWithDefaults(Platform::Lua::LuaTableBinder& table, const char* name,
                                                    R (*function)(P...),
                                                    const std::tuple<std::decay_t<P>...>& defaults)
{
    static_assert(Required <= sizeof...(P));
    return AddForms<Required>(table, name, function, defaults,
                              std::make_index_sequence<sizeof...(P) - Required + 1>{});
}

} // namespace CorvaGame::ScriptDefaults
