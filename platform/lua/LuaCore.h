#pragma once
// The part of a Lua state that outlives it: references and delegates hold it, so they can tell that
// the state they came from is gone (disposed, or replaced by a reload) and stay inert.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace Platform::Lua
{

// Answers the bytes of a cached script by its bare name (no folder, no ".lua"); none when absent.
using ScriptLoader = std::function<std::optional<std::string_view>(std::string_view bareName)>;
// Receives every report of the binding layer (Lua errors with their traceback, missing functions).
using ErrorSink = std::function<void(const std::string& message)>;

class LuaTableBinder;

namespace Detail
{

// The rows of one class or static table, added when a script or C++ first reaches it.
using BindRows = void (*)(LuaTableBinder& table);

// A class or static table whose rows are not made yet: its global exists, its rows wait.
struct DeferredOwner
{
    const void* key = nullptr;  // the class's key, or the static table's address (one owner per call)
    const void* base = nullptr; // the class's base class key (null for none and for static tables)
    std::string name;           // the name error texts show
    std::string global;         // a static table's global name when it differs from name
    BindRows rows = nullptr;
    bool isClass = false;
};

// Instructions one call from C++ into the scripts may run before it ends with an error.
inline constexpr std::int32_t kDefaultCallInstructions = 50'000'000;

struct StateCore : std::enable_shared_from_this<StateCore>
{
    lua_State* L = nullptr;       // null once disposed
    std::uint64_t generation = 0; // unique per opened state
    int tracebackRef = -1;        // the message handler of protected calls
    ScriptLoader loader;
    ErrorSink sink;
    std::string lastError;
    std::int32_t callInstructions = kDefaultCallInstructions;
    std::int64_t instructionsRun = 0; // by the outermost call under way, counted in steps
    int callDepth = 0;                // budgeted calls from C++ under way
    bool budgetSpent = false;         // the outermost call ran past its budget
    bool budgetReported = false;
    // The state's one hook counts instructions; call events go on to this one when it is set.
    void (*callHook)(lua_State* L, lua_Debug* ar) = nullptr;

    // The interned key strings of each dotted name a call has looked up, so that a call by name reads
    // the tables again on every call (what a script assigned since is what is called) without
    // splitting and hashing the name each time.
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    struct DottedKeys
    {
        int ref = 0; // a registry table of the keys, 1 to count
        int count = 0;
    };
    std::unordered_map<std::string, DottedKeys, NameHash, std::equal_to<>> keysByName;
    // In registration order, so that making them all keeps the order an eager registration had.
    std::vector<DeferredOwner> deferred;

    bool IsLive(std::uint64_t gen) const { return L != nullptr && generation == gen; }
    // Pushes the value at a dotted name from the globals (nil where a part is missing or no table),
    // by raw reads.
    void PushDotted(std::string_view dottedName);
    void ForgetNames() noexcept;
    void Report(std::string message);
    // Reports the error of a call from C++; of a spent budget only the first catch is reported, not
    // the same error again in every caller it unwinds through.
    void ReportCallError(std::string message);
};

// The core of the state L belongs to (coroutines included); null for a state we did not open.
StateCore* CoreOf(lua_State* L);
// The message handler of every protected call: the error text with the stack's traceback.
int Traceback(lua_State* L);

// Sets or clears (null) the hook of call events, keeping the instruction count of the call under way.
void SetCallHook(lua_State* L, void (*hook)(lua_State* L, lua_Debug* ar));

// Every entry from C++ into the scripts runs inside one: the outermost of a state arms the
// instruction budget, nested ones (C++ -> Lua -> C++ -> Lua) share it. Once it is spent, every
// further instruction raises the error again, so a script's own pcall cannot keep a loop alive.
class CallBudget
{
public:
    // core is the core of L's state (null: none, nothing is counted). Inline, since every call from
    // C++ into the scripts passes here.
    CallBudget(lua_State* L, StateCore* core) : m_L(L), m_Core(core)
    {
        if (m_Core == nullptr || m_Core->callDepth++ > 0)
            return;
        m_Core->budgetSpent = false;
        m_Core->budgetReported = false;
        // The hook's count runs on between calls (setting the hook costs more than a call), so a call's
        // first step may be partly the previous call's: at most one step off.
        m_Core->instructionsRun = 0;
    }
    ~CallBudget()
    {
        if (m_Core == nullptr || --m_Core->callDepth > 0 || !m_Core->budgetSpent)
            return;
        Rearm(m_L, *m_Core);
    }
    CallBudget(const CallBudget&) = delete;
    CallBudget& operator=(const CallBudget&) = delete;

private:
    // After the outermost call spent its budget: clears the mark and sets the hook's count again.
    static void Rearm(lua_State* L, StateCore& core);

    lua_State* m_L;
    StateCore* m_Core;
};

} // namespace Detail
} // namespace Platform::Lua
