#pragma once
// The script module: owns the client's one Lua state. At start it reads the preload scripts of the load
// list into the script file cache, then builds the state, opens its libraries, runs the binders, runs
// "Main.lua" (calling its global Main) and "MainMessageCenter.lua". It calls Lua functions by dotted
// names, keeps the script message registry, loads the deferred and addition scripts and re-requires or
// rebuilds on request. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/config/PathType.h"
#include "framework/kernel/Module.h"
#include "framework/lua/LuaDefine.h"
#include "platform/lua/LuaLooper.h"
#include "platform/lua/LuaRef.h"
#include "platform/lua/LuaState.h"
#include "platform/runtime/Boxed.h"

class LuaFile;

namespace CorvaFramework
{

using Platform::Lua::LuaLooper;

class LuaModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::LuaModule};
    using Boxed = Platform::Runtime::Boxed;
    using Args = std::vector<Boxed>;
    // (script name, function name) pairs by message id, in registration order.
    using ScriptEventMap = std::map<int32_t, std::vector<std::pair<std::string, std::string>>>;
    // Performs the message centre's dispatch with the cached function.
    using OnMessageDispatch = std::function<void(Platform::Lua::LuaFunction& dispatch)>;
    // Binds the wrapped classes of one area into a new state.
    using Binder = std::function<void(Platform::Lua::LuaState& state)>;
    // Whether the window of a script (bare name) is visible; none when it has no window.
    using WindowVisibility = std::function<std::optional<bool>(const std::string& scriptName)>;
    // Whether the GUI has a window registered for a script (bare name), destroyed or not.
    using WindowRegistered = std::function<bool(const std::string& scriptName)>;

    LuaModule();
    ~LuaModule() override;

    ModuleType Type() const override { return ModuleType::LuaModule; }

    // The factory of the module kernel and the application's script service.
    static void RegisterFactory();
    // Every later state runs the binder; registration files call this at start-up.
    static void AddBinder(Binder binder);
    // The GUI's answer about script windows; without one no script has a window.
    static void SetWindowVisibility(WindowVisibility visibility);
    // The GUI's window registry, which ReloadAll sorts the open window scripts by.
    static void SetWindowRegistered(WindowRegistered registered);

    static ScriptType GetScriptType(std::string_view file) { return LuaDefine::GetScriptType(file); }
    static PathType GetPathType(ScriptType type) { return LuaDefine::GetPathType(type); }
    static std::string GetScriptRelativePath(std::string_view file)
    {
        return LuaDefine::GetScriptRelativePath(file);
    }

    // ---- start-up steps --------------------------------------------------------------------------
    virtual void LoadLuaFiles();
    virtual void OpenLibs();
    // The global Main; a missing one is logged, not called.
    virtual void CallMain();
    virtual void StartMain();
    virtual void CallMessageCenterMain();
    virtual void CallMessageCenterDispatch(const OnMessageDispatch& call);
    virtual void Bind();
    virtual void OnLoadFinished();
    void OpenLuaSocket();
    void OpenZbsDebugger(const std::string& ip);
    // Not part of the default start-up: scripts can require cjson and cjson.safe only after it.
    void OpenCJson();
    void StartLooper();

    // ---- services ----------------------------------------------------------------------------------
    void GenLuaLoadList();
    void LoadScript(std::string scriptName);
    void RequireScript(std::string scriptName);
    // Runs a cached script and reads its first result; none when it is not cached or fails.
    template <class T> std::optional<T> LoadScriptAndReturn(std::string scriptName);
    // Our own chunks only: never outside text.
    bool LoadString(std::string_view chunk, std::string_view chunkName);
    template <class T>
    std::optional<T> LoadStringAndReturn(std::string_view chunk, std::string_view chunkName);
    void UnLoadFile(const std::string& scriptName);
    void GC();
    Platform::Lua::LuaState* GetMainState() const { return luaState.get(); }
    LuaLooper* GetLooper() const { return loop.Get(); }
    void AttachProfiler();
    void DetachProfiler();
    // A scene was loaded: the global OnLevelWasLoaded gets its build index.
    void OnLevelLoaded(int32_t level);
    // The engine's scene-loaded event, subscribed from initialisation to release.
    void OnSceneLoaded(const std::string& sceneName, int32_t buildIndex);

    const std::vector<std::string>& Urls() const { return urls; }
    const std::vector<PathType>& UrlTypes() const { return urlTypes; }
    const std::vector<std::string>& NotPreloadUrls() const { return m_NotPreloadUrls; }
    const std::vector<PathType>& NotPreloadurlTypes() const { return m_NotPreloadurlTypes; }
    int32_t NotPreloadUrlsCount() const { return m_NotPreloadUrlsCount; }
    int32_t LoadTotalCount() const { return m_LoadTotalCount; }
    int32_t LoadCount() const { return m_LoadCount; }
    // Counts one completed preload (with or without error) into LoadCount.
    void OnLoadDataCall(const std::string& script, const std::string& error);

    // ---- calls -------------------------------------------------------------------------------------
    void CallFunction(const std::string& funName);
    void CallFunction(bool beLogMiss, const std::string& funName);
    // Two string literals would take the first as beLogMiss.
    void CallFunction(const char* funName, const std::string& other) = delete;
    // False when the function is missing. Arrays (lists) arrive as one text joined by "#"; values
    // without a Lua form (null, characters, narrow or unsigned 32-bit integers, decimals, objects) are
    // left out.
    bool CallFunction(const std::string& funName, const Args* pars);
    // As above, and false too when the call fails; `error` then holds why: the error's text (without
    // the traceback the script state reports it with), or that the function is missing.
    bool CallFunction(const std::string& funName, const Args* pars, std::string& error);
    // The first result as T; T's default when the function is missing, fails or answers another type.
    template <class T> T CallFunctionAndReturn(const std::string& funName, const Args* pars);
    void ClearScriptFunction(const std::string& scriptName, bool clearAll);

    // ---- script messages -------------------------------------------------------------------------
    void RegisterScriptMessage(int32_t eventType, const std::string& script, const std::string& method);
    void UnRegisterScriptMessage(int32_t eventType, const std::string& script, const std::string& method);
    void UnRegisterScriptAllMessage(const std::string& script);
    void SendScriptMessage(int32_t eventType, const Args* parameter);
    void SendScriptMessageFilterUI(int32_t eventType, const Args* parameter);
    void SendScriptMessageToScript(int32_t eventType, const std::string& scriptName, const Args* parameter);
    void SendScriptMessageToMethod(int32_t eventType, const std::string& scriptName,
                                   const std::string& methodName, const Args* parameter);
    void CallFunctionEx(std::string scriptName, const std::string& methodName, bool checkHas,
                        const Args* parameter);
    void CallFunctionExFilterUI(std::string scriptName, const std::string& methodName, bool checkHas,
                                const Args* parameter);
    ScriptEventMap& ScriptEvents() { return m_ScriptEvents; }

    // ---- deferred, addition and reloaded scripts ---------------------------------------------------
    Platform::Routine LoadNotPreloadScripts(int32_t index, std::function<void()> callback);
    // Starts the group's loads without waiting; each completion counts into LoadCount.
    void LoadNotPreloadScripts(int32_t index);
    Platform::Routine LoadLuaFileWithoutConfig(PathType pathType, std::function<void()> callback);
    Platform::Routine LoadAdditionScriptWithoutConfig(std::string additionPath, std::string srcPath,
                                                      PathType pathType, bool bNoLoad,
                                                      std::function<void()> callback);
    void ClearRequiredFile();
    void ReRequireScript(const std::string& scriptName, std::function<void()> endcall, bool needRequire);
    void ReLoad(std::string moduleFileName, bool IsDofile, bool bHasNoload);
    void ReloadAll();

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnReset() override;
    void OnRelease() override;
    void OnUpdate() override {}
    void OnStop() override {}

private:
    // The start routine's steps.
    Platform::Routine InitializationScriptEngine();
    // Runs (or requires) the cached script, loading it first when it is not cached.
    void RunCached(const std::string& scriptName, bool require);
    // Creates the state with its libraries and binders, started, with its looper.
    void CreateState();
    // Releases the references and the looper, then disposes of the state.
    void DisposeState();
    void PushArgs(const Args* pars, bool arraysAsText, int32_t& count);
    // Pushes the function (and self for "a:b"); false when it is missing.
    bool PushCall(const std::string& funName, bool logMissing, int32_t& count);
    // How one call of a function with arguments went.
    enum class CallResult
    {
        Missing,
        Failed,
        Done,
    };
    CallResult CallWithArgs(const std::string& funName, const Args* pars);
    // Calls every pair of the id that passes the filter, tolerating changes of the list.
    template <class Filter>
    void SendTo(int32_t eventType, const Args* parameter, Filter filter, bool filterUI);
    void ReRequireNext(std::shared_ptr<std::vector<std::string>> list, size_t index);
    // A guard for callbacks that may come after the module is gone.
    std::weak_ptr<LuaModule*> Alive() const { return m_Alive; }

    std::unique_ptr<Platform::Lua::LuaState> luaState;
    Platform::Engine::ObjectRef<LuaLooper> loop;
    Platform::Lua::LuaFunction levelLoaded;
    Platform::Lua::LuaTable profiler;
    Platform::Lua::LuaFunction _dispatch;
    int32_t m_LoadTotalCount = 0;
    int32_t m_LoadCount = 0;
    std::vector<std::string> urls;
    std::vector<PathType> urlTypes;
    std::vector<std::string> m_NotPreloadUrls;
    std::vector<PathType> m_NotPreloadurlTypes;
    int32_t m_NotPreloadUrlsCount = 0;
    std::map<std::string, std::shared_ptr<::LuaFile>> m_HashCodeToLuaFile;
    ScriptEventMap m_ScriptEvents;
    std::map<int32_t, std::vector<std::string>> m_TempScriptEvents;
    std::shared_ptr<LuaModule*> m_Alive;
    int m_SceneLoadedSubscription = 0;
};

template <class T> std::optional<T> LuaModule::LoadScriptAndReturn(std::string scriptName)
{
    if (!scriptName.ends_with(".lua"))
    {
        scriptName += ".lua";
    }
    return luaState ? luaState->DoFileAndReturn<T>(scriptName) : std::nullopt;
}

template <class T>
std::optional<T> LuaModule::LoadStringAndReturn(std::string_view chunk, std::string_view chunkName)
{
    return luaState ? luaState->DoStringAndReturn<T>(chunk, chunkName) : std::nullopt;
}

template <class T> T LuaModule::CallFunctionAndReturn(const std::string& funName, const Args* pars)
{
    if (!luaState)
    {
        return T{};
    }
    lua_State* L = luaState->L();
    const int top = lua_gettop(L);
    int32_t count = 0;
    if (!PushCall(funName, true, count))
    {
        lua_settop(L, top);
        return T{};
    }
    PushArgs(pars, false, count);
    T result{};
    if (luaState->PCall(count, 1))
    {
        if (Platform::Lua::Stack<T>::Is(L, -1))
        {
            result = Platform::Lua::Stack<T>::Get(L, -1);
        }
        else
        {
            Platform::Lua::Detail::ReportWrongResult(L, typeid(T).name());
        }
    }
    lua_settop(L, top);
    return result;
}

} // namespace CorvaFramework
