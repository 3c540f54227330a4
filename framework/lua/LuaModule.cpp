#include "framework/lua/LuaModule.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaScriptService.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/BoxedList.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

namespace
{

struct Hooks
{
    std::vector<LuaModule::Binder> binders;
    LuaModule::WindowVisibility windows;
};

Hooks& TheHooks()
{
    static Hooks* hooks = []
    {
        static Hooks h;
        ClassState::Register([] { h.windows = nullptr; });
        return &h;
    }();
    return *hooks;
}

std::string WithLua(std::string name)
{
    if (!name.ends_with(".lua"))
    {
        name += ".lua";
    }
    return name;
}

std::string WithoutLua(std::string name)
{
    if (name.ends_with(".lua"))
    {
        name.resize(name.size() - 4);
    }
    return name;
}

// The list is preloaded for window scripts of the start-up windows and the shared definitions.
bool IsPreloadedWindow(const std::string& file)
{
    return file.ends_with("/ServerListUI.lua") || file.ends_with("/UpdateUI.lua") ||
           file.find("/Define/") != std::string::npos || file.find("/Extend/") != std::string::npos;
}

// Starts a routine on the application's routine host; false when there is none.
bool StartOnHost(Platform::Routine routine)
{
    CoroutineUtility* host = CoroutineUtility::Instance();
    if (host == nullptr)
    {
        return false;
    }
    host->StartRoutine(std::move(routine));
    return true;
}

// A completion that counts into `count` and logs a failure.
OnScriptLoadCall CountInto(std::shared_ptr<int32_t> count)
{
    return [count](const std::string& script, const std::string& error)
    {
        ++*count;
        if (!error.empty())
        {
            CDebug::LogError("{0} luaData err : {1}", script, error);
        }
    };
}

// A completion that counts into the module's preload count, while the module lives.
OnScriptLoadCall CountedLoad(std::weak_ptr<LuaModule*> alive)
{
    return [alive](const std::string& script, const std::string& error)
    {
        if (auto self = alive.lock())
        {
            (*self)->OnLoadDataCall(script, error);
        }
    };
}

// Scripts' print writes an information line of the log: the arguments' text forms joined by tabs.
int LuaPrint(lua_State* L)
{
    const int count = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i)
    {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        if (i > 1)
        {
            line += '\t';
        }
        line.append(text != nullptr ? text : "", text != nullptr ? size : 0);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    CDebug::Log(line);
    return 0;
}

} // namespace

LuaModule* Modules::Script()
{
    return Modules::CallCondition<LuaModule>(ModuleType::LuaModule);
}

LuaModule::LuaModule() : m_Alive(std::make_shared<LuaModule*>(this)) {}

LuaModule::~LuaModule() = default;

void LuaModule::RegisterFactory()
{
    FrameworkFactory::RegisterModule<LuaModule>("CorvaFramework.LuaModule");
    LuaScriptService::Install();
}

void LuaModule::AddBinder(Binder binder)
{
    if (binder)
    {
        TheHooks().binders.push_back(std::move(binder));
    }
}

void LuaModule::SetWindowVisibility(WindowVisibility visibility)
{
    TheHooks().windows = std::move(visibility);
}

// ---- life -----------------------------------------------------------------------------------------

bool LuaModule::OnInitialization()
{
    EnableMono();
    m_LoadTotalCount = 0;
    m_LoadCount = 0;
    if (m_SceneLoadedSubscription == 0)
    {
        m_SceneLoadedSubscription = Platform::Engine::SceneManager::AddSceneLoaded(
            [alive = Alive()](const std::string& sceneName, int buildIndex)
            {
                if (auto self = alive.lock())
                {
                    (*self)->OnSceneLoaded(sceneName, buildIndex);
                }
            });
    }
    return true;
}

Platform::Routine LuaModule::OnStart()
{
    return InitializationScriptEngine();
}

void LuaModule::OnReset()
{
    _dispatch.Release();
}

void LuaModule::OnRelease()
{
    // Left even without a state, so that a released module hears no later loads.
    if (m_SceneLoadedSubscription != 0)
    {
        Platform::Engine::SceneManager::RemoveSceneLoaded(m_SceneLoadedSubscription);
        m_SceneLoadedSubscription = 0;
    }
    _dispatch.Release();
    if (luaState)
    {
        if (Platform::Lua::LuaFunction quit = luaState->GetFunction("OnApplicationQuit", false))
        {
            quit.Call();
        }
        DetachProfiler();
        DisposeState();
    }
    LuaFileManager::Instance().ClearAllFile();
}

// ---- start-up -------------------------------------------------------------------------------------

void LuaModule::GenLuaLoadList()
{
    urls.clear();
    urlTypes.clear();
    m_NotPreloadUrls.clear();
    m_NotPreloadurlTypes.clear();
    m_HashCodeToLuaFile.clear();
    m_NotPreloadUrlsCount = 0;
    m_LoadTotalCount = 0;
    m_LoadCount = 0;
    for (const auto& [key, row] : ::LuaFileDataPool::Instance().Data())
    {
        const ScriptType type = static_cast<ScriptType>(row->scriptType);
        const PathType kind = GetPathType(type);
        bool preload = false;
        switch (type)
        {
        case ScriptType::LuaLib:
        case ScriptType::Script:
            preload = true;
            break;
        case ScriptType::GUIScript:
            preload = IsPreloadedWindow(row->luafile);
            break;
        case ScriptType::AdditionScript:
            preload = row->luafile.find("AdditionWndCorres") != std::string::npos;
            break;
        default:
            break;
        }
        (preload ? urls : m_NotPreloadUrls).push_back(row->luafile);
        (preload ? urlTypes : m_NotPreloadurlTypes).push_back(kind);
        m_HashCodeToLuaFile[row->HashName] = row;
    }
    m_LoadTotalCount = static_cast<int32_t>(urls.size());
    m_NotPreloadUrlsCount = static_cast<int32_t>(m_NotPreloadUrls.size());
    CDebug::Log("m_LoadTotalCount： {0}，NotPreloadUrlsCount:{1}", m_LoadTotalCount, m_NotPreloadUrlsCount);
}

void LuaModule::OnLoadDataCall(const std::string& script, const std::string& error)
{
    ++m_LoadCount;
    if (!error.empty())
    {
        CDebug::LogError("{0} luaData err : {1}", script, error);
    }
}

Platform::Routine LuaModule::InitializationScriptEngine()
{
    GenLuaLoadList();
    const std::weak_ptr<LuaModule*> alive = Alive();
    for (size_t i = 0; i < urls.size(); ++i)
    {
        LuaFileManager::Instance().Load(urls[i], CountedLoad(alive), urlTypes[i], true);
    }
    while (m_LoadCount < m_LoadTotalCount)
    {
        co_await Platform::NextFrame{};
    }
    CreateState();
    LoadLuaFiles();
    co_await Platform::NextFrame{};
}

void LuaModule::CreateState()
{
    luaState = std::make_unique<Platform::Lua::LuaState>();
    luaState->SetScriptLoader([](std::string_view bareName)
                              { return LuaFileManager::Instance().GetFile(bareName); });
    luaState->SetErrorSink([](const std::string& message) { CDebug::LogError(message); });
    const int32_t budget =
        DeploymentSettings::GetInt(LuaDefine::CallBudgetSetting, Platform::Lua::LuaState::DefaultCallBudget);
    if (budget > 0)
    {
        luaState->SetCallBudget(budget);
    }
    else
    {
        CDebug::LogError("{0} must be a positive count of instructions; the default {1} holds",
                         LuaDefine::CallBudgetSetting, Platform::Lua::LuaState::DefaultCallBudget);
    }
    OpenLibs();
    lua_settop(luaState->L(), 0);
    Bind();
}

void LuaModule::OpenLibs()
{
    // The binding layer's state opens the libraries scripts may use and the C modules (pb, struct,
    // lpeg, cjson) itself; LuaSocket only serves the remote debugger.
    if (LuaDefine::openLuaDebugger)
    {
        OpenZbsDebugger("localhost");
    }
}

void LuaModule::OpenLuaSocket()
{
#ifdef NDEBUG
    CDebug::LogWarning("LuaSocket serves the remote debugger of debug builds only; it stays closed");
#else
    if (luaState)
    {
        luaState->OpenSockets();
        LuaDefine::openLuaSocket = true;
    }
#endif
}

void LuaModule::OpenZbsDebugger(const std::string& ip)
{
    std::error_code error;
    if (!std::filesystem::is_directory(LuaDefine::zbsDir, error))
    {
        CDebug::LogWarning("ZeroBraneStudio not install or LuaConst.zbsDir not right");
        return;
    }
    OpenLuaSocket();
    if (luaState)
    {
        luaState->SetGlobal("DebugServerIp", ip);
    }
}

void LuaModule::Bind()
{
    lua_pushcfunction(luaState->L(), LuaPrint);
    lua_setglobal(luaState->L(), "print");
    for (const Binder& binder : TheHooks().binders)
    {
        binder(*luaState);
    }
}

void LuaModule::LoadLuaFiles()
{
    OnLoadFinished();
}

void LuaModule::OnLoadFinished()
{
    StartLooper();
    StartMain();
}

void LuaModule::StartLooper()
{
    NoneBehaviour* host = Behaviour();
    if (host == nullptr || !luaState)
    {
        return;
    }
    LuaLooper* looper = host->GetSceneObject().AddComponent<LuaLooper>();
    looper->SetLuaState(luaState.get());
    loop = Platform::Engine::ObjectRef<LuaLooper>(looper);
}

void LuaModule::StartMain()
{
    luaState->DoFile("Main.lua");
    levelLoaded = luaState->GetFunction("OnLevelWasLoaded");
    CallMain();
    luaState->DoFile("MainMessageCenter.lua");
}

void LuaModule::CallMain()
{
    Platform::Lua::LuaFunction main = luaState->GetFunction("Main", false);
    if (!main)
    {
        CDebug::LogError("Main.lua defines no global function Main; it is not called");
        return;
    }
    main.Call();
    main.Release();
}

void LuaModule::CallMessageCenterMain()
{
    if (!luaState)
    {
        return;
    }
    Platform::Lua::LuaFunction main = luaState->GetFunction("MainMessageCenter.Main");
    if (main)
    {
        main.Call();
    }
}

void LuaModule::CallMessageCenterDispatch(const OnMessageDispatch& call)
{
    if (!call || !luaState)
    {
        return;
    }
    if (!_dispatch)
    {
        _dispatch = luaState->GetFunction("MainMessageCenter.OnMessageDispatch");
    }
    if (_dispatch)
    {
        call(_dispatch);
    }
}

// ---- services -------------------------------------------------------------------------------------

void LuaModule::RunCached(const std::string& scriptName, bool require)
{
    const auto run = [require](Platform::Lua::LuaState& state, const std::string& name)
    {
        if (require)
        {
            state.Require(name);
        }
        else
        {
            state.DoFile(name);
        }
    };
    if (LuaFileManager::Instance().HasFile(scriptName))
    {
        if (luaState)
        {
            run(*luaState, scriptName);
        }
        return;
    }
    const std::weak_ptr<LuaModule*> alive = Alive();
    LuaFileManager::Instance().Load(
        scriptName,
        [alive, run](const std::string& script, const std::string& error)
        {
            auto self = alive.lock();
            if (self && error.empty() && (*self)->luaState)
            {
                run(*(*self)->luaState, script);
            }
        },
        PathType::UnKnown, true);
}

void LuaModule::LoadScript(std::string scriptName)
{
    RunCached(WithLua(std::move(scriptName)), false);
}

void LuaModule::RequireScript(std::string scriptName)
{
    RunCached(WithoutLua(std::move(scriptName)), true);
}

bool LuaModule::LoadString(std::string_view chunk, std::string_view chunkName)
{
    return luaState && luaState->DoString(chunk, chunkName);
}

void LuaModule::UnLoadFile(const std::string& scriptName)
{
    LuaFileManager::Instance().ClearFile(scriptName);
}

void LuaModule::GC()
{
    if (luaState)
    {
        luaState->Collect();
    }
}

void LuaModule::AttachProfiler()
{
    if (profiler || !luaState || !luaState->Require("profiler"))
    {
        return;
    }
    profiler = luaState->GetTable("package.loaded.profiler");
    if (Platform::Lua::LuaFunction start = profiler.GetFunction("start"))
    {
        start.Call(profiler);
    }
}

void LuaModule::DetachProfiler()
{
    if (!profiler)
    {
        return;
    }
    if (Platform::Lua::LuaFunction stop = profiler.GetFunction("stop"))
    {
        stop.Call(profiler);
    }
    profiler.Release();
}

void LuaModule::OnLevelLoaded(int32_t level)
{
    if (levelLoaded)
    {
        levelLoaded.Call(level);
    }
}

void LuaModule::OnSceneLoaded(const std::string& /*sceneName*/, int32_t buildIndex)
{
    OnLevelLoaded(buildIndex);
}

// ---- calls ----------------------------------------------------------------------------------------

bool LuaModule::PushCall(const std::string& funName, bool logMissing, int32_t& count)
{
    count = 0;
    const size_t colon = funName.rfind(':');
    if (colon == std::string::npos)
    {
        return luaState->PushFunction(funName, logMissing);
    }
    // "a:b" is the method b of the table a, called with the table as self.
    std::string dotted = funName;
    std::replace(dotted.begin(), dotted.end(), ':', '.');
    if (!luaState->PushFunction(dotted, logMissing))
    {
        return false;
    }
    luaState->PushGlobal(std::string_view(dotted).substr(0, colon));
    count = 1;
    return true;
}

void LuaModule::PushArgs(const Args* pars, bool arraysAsText, int32_t& count)
{
    if (pars == nullptr)
    {
        return;
    }
    lua_State* L = luaState->L();
    for (const Boxed& value : *pars)
    {
        if (value.IsNull())
        {
            continue;
        }
        if (const bool* b = value.PlainIf<bool>())
        {
            lua_pushboolean(L, *b ? 1 : 0);
        }
        else if (const int32_t* i = value.PlainIf<int32_t>())
        {
            lua_pushnumber(L, static_cast<lua_Number>(*i));
        }
        else if (const int64_t* l = value.PlainIf<int64_t>())
        {
            Platform::Lua::Push(L, *l);
        }
        else if (const uint64_t* u = value.PlainIf<uint64_t>())
        {
            Platform::Lua::Push(L, *u);
        }
        else if (const float* f = value.PlainIf<float>())
        {
            lua_pushnumber(L, static_cast<lua_Number>(*f));
        }
        else if (const double* d = value.PlainIf<double>())
        {
            lua_pushnumber(L, *d);
        }
        else if (const std::string* s = value.AsString())
        {
            lua_pushlstring(L, s->data(), s->size());
        }
        else if (const auto list = value.AsList(); list && arraysAsText)
        {
            std::string text;
            for (size_t at = 0; at < list->Count(); ++at)
            {
                text += (at == 0 ? "" : "#") + list->At(at).ToString();
            }
            lua_pushlstring(L, text.data(), text.size());
        }
        else
        {
            continue;
        }
        ++count;
    }
}

void LuaModule::CallFunction(const std::string& funName)
{
    CallFunction(true, funName);
}

void LuaModule::CallFunction(bool beLogMiss, const std::string& funName)
{
    if (!luaState)
    {
        return;
    }
    lua_State* L = luaState->L();
    const int top = lua_gettop(L);
    int32_t count = 0;
    if (PushCall(funName, beLogMiss, count))
    {
        luaState->PCall(count, 0);
    }
    lua_settop(L, top);
}

bool LuaModule::CallFunction(const std::string& funName, const Args* pars)
{
    if (!luaState)
    {
        return false;
    }
    lua_State* L = luaState->L();
    const int top = lua_gettop(L);
    int32_t count = 0;
    if (!PushCall(funName, true, count))
    {
        lua_settop(L, top);
        return false;
    }
    PushArgs(pars, true, count);
    luaState->PCall(count, 0);
    lua_settop(L, top);
    return true;
}

void LuaModule::ClearScriptFunction(const std::string& /*scriptName*/, bool /*clearAll*/)
{
    // The binding layer caches no function references of its own.
}

// ---- script messages ------------------------------------------------------------------------------

void LuaModule::RegisterScriptMessage(int32_t eventType, const std::string& script, const std::string& method)
{
    auto& list = m_ScriptEvents[eventType];
    const std::pair<std::string, std::string> pair{script, method};
    if (std::find(list.begin(), list.end(), pair) == list.end())
    {
        list.push_back(pair);
    }
}

void LuaModule::UnRegisterScriptMessage(int32_t eventType, const std::string& script,
                                        const std::string& method)
{
    const auto it = m_ScriptEvents.find(eventType);
    if (it != m_ScriptEvents.end())
    {
        std::erase(it->second, std::pair<std::string, std::string>{script, method});
    }
}

void LuaModule::UnRegisterScriptAllMessage(const std::string& script)
{
    if (m_ScriptEvents.empty())
    {
        return;
    }
    m_TempScriptEvents.clear();
    for (const auto& [id, list] : m_ScriptEvents)
    {
        for (const auto& pair : list)
        {
            if (pair.first == script)
            {
                m_TempScriptEvents[id].push_back(pair.first);
            }
        }
    }
    for (const auto& [id, names] : m_TempScriptEvents)
    {
        const auto it = m_ScriptEvents.find(id);
        if (it == m_ScriptEvents.end())
        {
            continue;
        }
        for (const std::string& name : names)
        {
            std::erase_if(it->second, [&](const auto& pair) { return pair.first == name; });
        }
    }
    m_TempScriptEvents.clear();
}

template <class Filter>
void LuaModule::SendTo(int32_t eventType, const Args* parameter, Filter filter, bool filterUI)
{
    const auto it = m_ScriptEvents.find(eventType);
    if (it == m_ScriptEvents.end())
    {
        return;
    }
    // By index, reading the length again each step: handlers may register and unregister.
    for (size_t i = 0; i < m_ScriptEvents[eventType].size(); ++i)
    {
        const std::pair<std::string, std::string> pair = m_ScriptEvents[eventType][i];
        if (!filter(pair))
        {
            continue;
        }
        if (filterUI)
        {
            CallFunctionExFilterUI(pair.first, pair.second, false, parameter);
        }
        else
        {
            CallFunctionEx(pair.first, pair.second, false, parameter);
        }
    }
}

void LuaModule::SendScriptMessage(int32_t eventType, const Args* parameter)
{
    SendTo(
        eventType, parameter, [](const auto&) { return true; }, false);
}

void LuaModule::SendScriptMessageFilterUI(int32_t eventType, const Args* parameter)
{
    SendTo(
        eventType, parameter, [](const auto&) { return true; }, true);
}

void LuaModule::SendScriptMessageToScript(int32_t eventType, const std::string& scriptName,
                                          const Args* parameter)
{
    SendTo(
        eventType, parameter, [&](const auto& pair) { return pair.first == scriptName; }, false);
}

void LuaModule::SendScriptMessageToMethod(int32_t eventType, const std::string& scriptName,
                                          const std::string& methodName, const Args* parameter)
{
    SendTo(
        eventType, parameter,
        [&](const auto& pair) { return pair.first == scriptName && pair.second == methodName; }, false);
}

void LuaModule::CallFunctionEx(std::string scriptName, const std::string& methodName, bool checkHas,
                               const Args* parameter)
{
    scriptName = WithLua(std::move(scriptName));
    const std::string bare = LuaFileManager::BareName(scriptName);
    const std::string funName = bare + "." + methodName;
    if (LuaFileManager::Instance().HasFile(scriptName))
    {
        if (parameter == nullptr)
        {
            CallFunction(funName);
        }
        else
        {
            CallFunction(funName, parameter);
        }
        return;
    }
    if (!checkHas)
    {
        return;
    }
    const std::weak_ptr<LuaModule*> alive = Alive();
    std::optional<Args> copy = parameter ? std::optional<Args>(*parameter) : std::nullopt;
    LuaFileManager::Instance().Load(
        scriptName,
        [alive, bare, funName, copy](const std::string&, const std::string&)
        {
            auto self = alive.lock();
            if (!self)
            {
                return;
            }
            (*self)->LoadScript(bare);
            if (copy)
            {
                (*self)->CallFunction(funName, &*copy);
            }
            else
            {
                (*self)->CallFunction(funName);
            }
        },
        PathType::UnKnown, true);
}

void LuaModule::CallFunctionExFilterUI(std::string scriptName, const std::string& methodName, bool checkHas,
                                       const Args* parameter)
{
    scriptName = WithLua(std::move(scriptName));
    if (const WindowVisibility& windows = TheHooks().windows)
    {
        const std::optional<bool> visible = windows(WithoutLua(scriptName));
        if (visible && !*visible)
        {
            return;
        }
    }
    CallFunctionEx(scriptName, methodName, checkHas, parameter);
}

// ---- deferred, addition and reloaded scripts ------------------------------------------------------

Platform::Routine LuaModule::LoadNotPreloadScripts(int32_t index, std::function<void()> callback)
{
    auto count = std::make_shared<int32_t>(0);
    const int32_t size = static_cast<int32_t>(m_NotPreloadUrls.size());
    const int32_t max = std::min(index * 10 + 10, size);
    const int32_t num = max - index * 10;
    for (int32_t i = index * 10; i < max; ++i)
    {
        CDebug::Log("m_NotPreloadUrls :{0} , m_NotPreloadurlTypes: {1}", m_NotPreloadUrls[i],
                    std::string(LuaDefine::ToString(m_NotPreloadurlTypes[i])));
        LuaFileManager::Instance().Load(m_NotPreloadUrls[i], CountInto(count), m_NotPreloadurlTypes[i], true);
    }
    while (*count < num)
    {
        co_await Platform::NextFrame{};
    }
    if (callback)
    {
        callback();
    }
}

void LuaModule::LoadNotPreloadScripts(int32_t index)
{
    const int32_t size = static_cast<int32_t>(m_NotPreloadUrls.size());
    const int32_t max = std::min(index * 10 + 10, size);
    const std::weak_ptr<LuaModule*> alive = Alive();
    for (int32_t i = index * 10; i < max; ++i)
    {
        LuaFileManager::Instance().Load(m_NotPreloadUrls[i], CountedLoad(alive), m_NotPreloadurlTypes[i],
                                        true);
    }
}

Platform::Routine LuaModule::LoadLuaFileWithoutConfig(PathType pathType, std::function<void()> callback)
{
    auto count = std::make_shared<int32_t>(0);
    // All three passes, so that a caller moving on finds every addition script cached.
    const int32_t total = 3;
    const std::string packaged = LuaFileManager::GetLuaDir(pathType);
    const std::string subPath = LuaFileManager::GetSubPath(pathType);
    const auto withSlash = [](std::string path)
    {
        if (!path.empty() && path.back() != '/')
        {
            path += '/';
        }
        return path;
    };
    const auto strip = [&](std::string folder)
    {
        if (!subPath.empty())
        {
            for (size_t at = folder.find(subPath); at != std::string::npos; at = folder.find(subPath))
            {
                folder.erase(at, subPath.size());
            }
        }
        return folder;
    };
    const std::string folders[3] = {
        packaged, subPath.empty() ? std::string() : withSlash(LuaFileManager::GetPersistentPath(subPath)),
        subPath.empty() ? std::string() : withSlash(LuaFileManager::GetExtraPath(subPath))};
    for (int pass = 0; pass < 3; ++pass)
    {
        StartOnHost(LoadAdditionScriptWithoutConfig(folders[pass], strip(folders[pass]), pathType, pass == 0,
                                                    [count] { ++*count; }));
    }
    while (*count < total)
    {
        co_await Platform::NextFrame{};
    }
    if (callback)
    {
        callback();
    }
}

Platform::Routine LuaModule::LoadAdditionScriptWithoutConfig(std::string additionPath, std::string srcPath,
                                                             PathType pathType, bool bNoLoad,
                                                             std::function<void()> callback)
{
    CDebug::Log("LoadAdditionScriptWithoutConfig: " + additionPath);
    auto count = std::make_shared<int32_t>(0);
    int32_t total = 0;
    namespace fs = std::filesystem;
    std::error_code error;
    if (!additionPath.empty() && fs::is_directory(additionPath, error))
    {
        std::vector<std::string> files;
        for (auto it = fs::recursive_directory_iterator(additionPath, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
        {
            if (it->is_regular_file(error))
            {
                files.push_back(it->path().generic_string());
            }
        }
        std::sort(files.begin(), files.end());
        for (std::string file : files)
        {
            if (m_HashCodeToLuaFile.contains(LuaFileManager::BareName(file)))
            {
                continue;
            }
            if (!srcPath.empty())
            {
                for (size_t at = file.find(srcPath); at != std::string::npos; at = file.find(srcPath))
                {
                    file.erase(at, srcPath.size());
                }
            }
            CDebug::Log("fileName: " + file);
            ++total;
            LuaFileManager::Instance().Load(file, CountInto(count), pathType, bNoLoad);
        }
    }
    while (*count < total)
    {
        co_await Platform::NextFrame{};
    }
    if (callback)
    {
        callback();
    }
}

void LuaModule::ClearRequiredFile()
{
    auto list = std::make_shared<std::vector<std::string>>();
    for (const auto& [key, row] : ::LuaFileDataPool::Instance().Data())
    {
        if (row->luafile.ends_with("_table.lua") &&
            std::find(list->begin(), list->end(), row->luafile) == list->end())
        {
            CDebug::Log("ClearRequiredFile : {0}", row->luafile);
            list->push_back(row->luafile);
        }
    }
    if (!list->empty())
    {
        ReRequireNext(list, 0);
    }
}

void LuaModule::ReRequireNext(std::shared_ptr<std::vector<std::string>> list, size_t index)
{
    if (index >= list->size())
    {
        return;
    }
    const std::weak_ptr<LuaModule*> alive = Alive();
    ReRequireScript((*list)[index],
                    [alive, list, index]
                    {
                        if (auto self = alive.lock())
                        {
                            (*self)->ReRequireNext(list, index + 1);
                        }
                    },
                    true);
}

void LuaModule::ReRequireScript(const std::string& scriptName, std::function<void()> endcall,
                                bool needRequire)
{
    const std::weak_ptr<LuaModule*> alive = Alive();
    LuaFileManager::Instance().Load(
        scriptName,
        [alive, scriptName, endcall, needRequire](const std::string& script, const std::string&)
        {
            CDebug::Log("ReRequireScript {0}", scriptName);
            auto self = alive.lock();
            if (self && (*self)->luaState)
            {
                (*self)->luaState->ForgetModule(script);
                if (needRequire)
                {
                    (*self)->luaState->Require(script);
                }
            }
            if (endcall)
            {
                endcall();
            }
        },
        PathType::UnKnown, false);
}

void LuaModule::ReLoad(std::string moduleFileName, bool IsDofile, bool bHasNoload)
{
    moduleFileName = WithLua(std::move(moduleFileName));
    const std::weak_ptr<LuaModule*> alive = Alive();
    LuaFileManager::Instance().Load(
        moduleFileName,
        [alive, IsDofile](const std::string& script, const std::string& error)
        {
            if (!error.empty())
            {
                CDebug::LogError("ReLoad lua " + error);
                return;
            }
            auto self = alive.lock();
            if (!self || !(*self)->luaState)
            {
                return;
            }
            if (IsDofile)
            {
                (*self)->luaState->DoFile(script);
            }
            else
            {
                (*self)->luaState->ForgetModule(script);
                (*self)->luaState->Require(script);
            }
        },
        PathType::UnKnown, bHasNoload);
}

void LuaModule::DisposeState()
{
    _dispatch.Release();
    levelLoaded.Release();
    profiler.Release();
    if (LuaLooper* looper = loop.Get())
    {
        Platform::Engine::Object::DestroyImmediate(looper);
    }
    loop = {};
    if (luaState)
    {
        luaState->Dispose();
        luaState.reset();
    }
}

void LuaModule::ReloadAll()
{
    using Entry = std::pair<std::string, std::string>; // path without ".lua", bare name
    std::vector<Entry> required;
    std::vector<Entry> windows;
    std::vector<Entry> others;
    if (luaState)
    {
        const WindowVisibility& hasWindow = TheHooks().windows;
        for (const auto& [key, row] : ::LuaFileDataPool::Instance().Data())
        {
            const int32_t type = row->scriptType;
            if (type < static_cast<int32_t>(ScriptType::Script) ||
                type > static_cast<int32_t>(ScriptType::AdditionScript))
            {
                continue;
            }
            Entry entry{WithoutLua(row->luafile), LuaFileManager::BareName(row->luafile)};
            if (entry.second != "PetUI" && luaState->IsModuleLoaded(entry.second))
            {
                required.push_back(std::move(entry));
            }
            else if (hasWindow && hasWindow(entry.second).has_value())
            {
                windows.push_back(std::move(entry));
            }
            else
            {
                others.push_back(std::move(entry));
            }
        }
    }
    DisposeState();
    CreateState();
    StartLooper();
    luaState->DoFile("Main.lua");
    luaState->DoFile("GUIDriver.lua");
    levelLoaded = luaState->GetFunction("OnLevelWasLoaded");
    luaState->DoFile("MainMessageCenter.lua");
    for (const Entry& entry : required)
    {
        ReLoad(entry.first, false, true);
    }
    for (const Entry& entry : windows)
    {
        ReLoad(entry.first, true, true);
    }
    for (const Entry& entry : others)
    {
        LuaFileManager::Instance().Load(WithLua(entry.first), nullptr, PathType::UnKnown, false);
    }
}

} // namespace CorvaFramework
