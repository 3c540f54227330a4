#pragma once
// A Lua state for tests: an in-memory script cache and the list of the binding layer's reports.
#include <map>
#include <string>
#include <vector>

#include "platform/lua/LuaState.h"

namespace Platform::Lua::Testing
{

struct TestState
{
    TestState() { Attach(*state); }

    void Attach(LuaState& target)
    {
        target.SetScriptLoader([this](std::string_view name) -> std::optional<std::string_view> {
            auto found = cache.find(std::string(name));
            if (found == cache.end())
                return std::nullopt;
            return std::string_view(found->second);
        });
        target.SetErrorSink([this](const std::string& message) { reports.push_back(message); });
    }

    // Runs a chunk that must succeed.
    bool Run(const std::string& chunk) { return state->DoString(chunk, "=test"); }
    template <class R> std::optional<R> Eval(const std::string& expression)
    {
        return state->DoStringAndReturn<R>("return " + expression, "=test");
    }

    std::map<std::string, std::string> cache;
    std::vector<std::string> reports;
    std::unique_ptr<LuaState> state = std::make_unique<LuaState>();
};

} // namespace Platform::Lua::Testing
