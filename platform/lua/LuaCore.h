#pragma once
// The part of a Lua state that outlives it: references and delegates hold it, so they can tell that
// the state they came from is gone (disposed, or replaced by a reload) and stay inert.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;

namespace Platform::Lua
{

// Answers the bytes of a cached script by its bare name (no folder, no ".lua"); none when absent.
using ScriptLoader = std::function<std::optional<std::string_view>(std::string_view bareName)>;
// Receives every report of the binding layer (Lua errors with their traceback, missing functions).
using ErrorSink = std::function<void(const std::string& message)>;

namespace Detail
{

struct StateCore : std::enable_shared_from_this<StateCore>
{
    lua_State* L = nullptr;    // null once disposed
    std::uint64_t generation = 0; // unique per opened state
    int tracebackRef = -1;     // the message handler of protected calls
    ScriptLoader loader;
    ErrorSink sink;
    std::string lastError;

    bool IsLive(std::uint64_t gen) const { return L != nullptr && generation == gen; }
    void Report(std::string message);
};

// The core of the state L belongs to (coroutines included); null for a state we did not open.
StateCore* CoreOf(lua_State* L);

} // namespace Detail
} // namespace Platform::Lua
