/*
 * Brings up the Lua state and takes it down again. Start-up sorts the script table into preloaded
 * and deferred lists, loads the first into the script file cache, waits frame by frame until every
 * load has answered, then creates the state, binds it and runs the main scripts. The state reads
 * scripts from that cache, so loading has to finish before the state is created. Release goes the
 * other way: quit function, held functions, looper, state, then the cached files.
 */
#include "framework/lua/LuaModule.h"

#include <filesystem>
#include <system_error>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModuleShared.h"
#include "framework/lua/LuaScriptService.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

using namespace LuaModuleShared;

namespace
{

// The list is preloaded for window scripts of the start-up windows and the shared definitions.
bool IsPreloadedWindow(const std::string& file)
{
    // The leading slash makes the whole file name match: "UI/UpdateUI.lua" qualifies,
    // "UI/MyUpdateUI.lua" does not.
    return file.ends_with("/ServerListUI.lua") || file.ends_with("/UpdateUI.lua") ||
           file.find("/Define/") != std::string::npos || file.find("/Extend/") != std::string::npos;
}

// Scripts' print writes an information line of the log: the arguments' text forms joined by tabs. A
// script prints texts from outside (box texts, names), so each is made log-safe and cannot start a line.
int LuaPrint(lua_State* L)
{
    const int count = lua_gettop(L);
    std::string line;
    // tostring stays on the stack above the arguments through the loop. Each turn pushes a copy
    // and one argument, the call replaces both with the result, and the pop at the end brings
    // tostring back to the top for the next turn.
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
        // The text is added to the line before the pop, as Lua guarantees the pointer only while
        // the value is on the stack. A result that is not text counts as empty.
        line += LogSafeText(text != nullptr ? std::string_view(text, size) : std::string_view());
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

// Callbacks that may outlive the module hold a weak reference to this pointer and lock it before
// use; once the module is destroyed the lock fails and they do nothing.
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
        // Bind calls the stored binders without testing them, so empty ones are dropped here. They
        // run in the order added when a state is created; one added later waits for the next
        // state.
        TheHooks().binders.push_back(std::move(binder));
    }
}

void LuaModule::SetWindowVisibility(WindowVisibility visibility)
{
    TheHooks().windows = std::move(visibility);
}

void LuaModule::SetWindowRegistered(WindowRegistered registered)
{
    TheHooks().registered = std::move(registered);
}

// ---- life -----------------------------------------------------------------------------------------

bool LuaModule::OnInitialization()
{
    EnableMono();
    m_LoadTotalCount = 0;
    m_LoadCount = 0;
    // Zero means not subscribed. The test keeps a repeated initialization from adding a second
    // handler, which would report each scene load twice.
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
    // Only the cached dispatch function is dropped; the state lives on, and the next
    // CallMessageCenterDispatch looks the function up again.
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
        // The script's quit function runs while the state is still whole, and the reference to it
        // ends with this block, before DisposeState.
        if (Platform::Lua::LuaFunction quit = luaState->GetFunction("OnApplicationQuit", false))
        {
            quit.Call();
        }
        DetachProfiler();
        DisposeState();
    }
    // Comes after the state is gone, because the script loader hands the state views into these
    // cached buffers.
    LuaFileManager::Instance().ClearAllFile();
}

// ---- start-up -------------------------------------------------------------------------------------

void LuaModule::GenLuaLoadList()
{
    // Everything is rebuilt from empty, counters included, so a second start does not add to the
    // first one's lists or wait on its count.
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
        // Libraries and plain scripts are all preloaded, window and addition scripts only by name,
        // and the rest is deferred. A GUIScript row "UI/ServerListUI.lua" goes to urls,
        // "UI/BagUI.lua" to m_NotPreloadUrls. Each path list has a type list filled in step, so
        // the same index must keep meaning the same script in both.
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
        // Rows that share a HashName overwrite each other here, and the last one visited stays.
        m_HashCodeToLuaFile[row->HashName] = row;
    }
    m_LoadTotalCount = static_cast<int32_t>(urls.size());
    m_NotPreloadUrlsCount = static_cast<int32_t>(m_NotPreloadUrls.size());
    CDebug::Log("m_LoadTotalCount： {0}，NotPreloadUrlsCount:{1}", m_LoadTotalCount, m_NotPreloadUrlsCount);
}

void LuaModule::OnLoadDataCall(const std::string& script, const std::string& error)
{
    // Failures count as well; otherwise one broken script would keep InitializationScriptEngine
    // waiting forever.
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
        // Scripts already cached answer inside this call, so the count can reach the total before
        // the wait begins. GenLuaLoadList has to reset the counters before this loop, not after
        // it.
        LuaFileManager::Instance().Load(urls[i], CountedLoad(alive), urlTypes[i], true);
    }
    // Gives up the frame between checks so that the reads can complete; with an empty list it
    // passes straight through.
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
    luaState->SetCallBudget(static_cast<int32_t>(DeploymentSettings::GetPositive(
        LuaDefine::CallBudgetSetting, Platform::Lua::LuaState::DefaultCallBudget, INT32_MAX)));
    OpenLibs();
    // Clears whatever opening the libraries left on the stack, so that Bind starts from an empty
    // one.
    lua_settop(luaState->L(), 0);
    Bind();
}

void LuaModule::OpenLibs()
{
    // The binding layer's state opens the libraries scripts may use and the C modules (pb, struct,
    // lpeg) itself; cjson waits for OpenCJson, and LuaSocket only serves the remote debugger.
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
        // Set only when a state was there to open the sockets on, so the flag does not claim
        // sockets that were never opened.
        LuaDefine::openLuaSocket = true;
    }
#endif
}

void LuaModule::OpenCJson()
{
    if (luaState)
    {
        luaState->OpenCJson();
    }
}

void LuaModule::OpenZbsDebugger(const std::string& ip)
{
    std::error_code error;
    // The error_code form turns a failed lookup into "not a directory" instead of an exception,
    // and start-up goes on without the debugger.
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
    // print is replaced before the binders run, so a binder that sets its own print has the last
    // word.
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
    // Without a host object no looper is made, but OnLoadFinished still goes on to StartMain.
    if (host == nullptr || !luaState)
    {
        return;
    }
    LuaLooper* looper = host->GetSceneObject().AddComponent<LuaLooper>();
    // The looper gets a plain pointer and does not own the state, which is why DisposeState
    // destroys the looper first.
    looper->SetLuaState(luaState.get());
    loop = Platform::Engine::ObjectRef<LuaLooper>(looper);
}

void LuaModule::StartMain()
{
    luaState->DoFile("Main.lua");
    // Looked up after Main.lua has run, since that script can define it, and kept until
    // DisposeState. Main is called before MainMessageCenter.lua runs, so it cannot count on what
    // that file defines.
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
    // Looked up on first use and then kept. While the script has not defined the function the
    // reference stays empty, the call is skipped and the next dispatch looks again.
    if (!_dispatch)
    {
        _dispatch = luaState->GetFunction("MainMessageCenter.OnMessageDispatch");
    }
    if (_dispatch)
    {
        call(_dispatch);
    }
}

void LuaModule::DisposeState()
{
    // Function references belong to the state and must go before it.
    _dispatch.Release();
    levelLoaded.Release();
    profiler.Release();
    if (LuaLooper* looper = loop.Get())
    {
        // Destroyed at once rather than at the end of the frame, so no later update can reach the
        // state through the looper's pointer. The reference yields null if the engine has already
        // removed the looper.
        Platform::Engine::Object::DestroyImmediate(looper);
    }
    loop = {};
    if (luaState)
    {
        luaState->Dispose();
        luaState.reset();
    }
}

} // namespace CorvaFramework
