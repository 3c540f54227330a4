// The script module's deferred, addition and reloaded scripts.
#include "framework/lua/LuaModule.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModuleShared.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

using namespace LuaModuleShared;

namespace
{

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
    // Counts failures as well as successes, because the routines below wait for the number of
    // completions and a failed script would otherwise hold them up for good. The shared pointer
    // keeps the counter alive for as long as a completion may still arrive.
    return [count](const std::string& script, const std::string& error)
    {
        ++*count;
        if (!error.empty())
        {
            CDebug::LogError("{0} luaData err : {1}", script, error);
        }
    };
}

} // namespace

// ---- deferred, addition and reloaded scripts ------------------------------------------------------

Platform::Routine LuaModule::LoadNotPreloadScripts(int32_t index, std::function<void()> callback)
{
    auto count = std::make_shared<int32_t>(0);
    const int32_t size = static_cast<int32_t>(m_NotPreloadUrls.size());
    // Scripts are loaded in groups of ten. With 25 entries, index 2 gives max 25 and num 5 and
    // loads entries 20 to 24. Index 3 gives num -5, so nothing is loaded, the wait ends at once
    // and the callback still runs.
    const int32_t max = std::min(index * 10 + 10, size);
    const int32_t num = max - index * 10;
    for (int32_t i = index * 10; i < max; ++i)
    {
        CDebug::Log("m_NotPreloadUrls :{0} , m_NotPreloadurlTypes: {1}", m_NotPreloadUrls[i],
                    std::string(LuaDefine::ToString(m_NotPreloadurlTypes[i])));
        LuaFileManager::Instance().Load(m_NotPreloadUrls[i], CountInto(count), m_NotPreloadurlTypes[i], true);
    }
    // From here on the routine uses its own locals and parameters and no member of the module, so
    // resuming it in a later frame does not depend on the module.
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
    // The completions count into the module itself and not into a local counter, so they carry the
    // weak guard in case the module is gone by then.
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
        // An empty path stays empty. Turning it into "/" would make the pass walk the file system
        // from its root.
        if (!path.empty() && path.back() != '/')
        {
            path += '/';
        }
        return path;
    };
    const auto strip = [&](std::string folder)
    {
        // An empty search text is found at position 0 every time and erasing it changes nothing,
        // so without this check the loop would not end.
        if (!subPath.empty())
        {
            for (size_t at = folder.find(subPath); at != std::string::npos; at = folder.find(subPath))
            {
                folder.erase(at, subPath.size());
            }
        }
        return folder;
    };
    // Without a configured source folder the persistent and extra passes would list their whole roots
    // as scripts; they end at once instead.
    const std::string folders[3] = {
        packaged, subPath.empty() ? std::string() : withSlash(LuaFileManager::GetPersistentPath(subPath)),
        subPath.empty() ? std::string() : withSlash(LuaFileManager::GetExtraPath(subPath))};
    // The three passes run side by side. Each one gets its folder and the same folder without the
    // sub path as the prefix to cut from file names. With sub path "lua/", the folder "/data/lua/"
    // gives the prefix "/data/", so "/data/lua/ui/A.lua" is loaded as "lua/ui/A.lua".
    for (int pass = 0; pass < 3; ++pass)
    {
        StartOnHost(LoadAdditionScriptWithoutConfig(folders[pass], strip(folders[pass]), pathType, pass == 0,
                                                    [count] { ++*count; }));
    }
    // A pass whose folder is empty or missing also calls its completion, so such folders do not
    // keep this wait from reaching three.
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
    // The overload with an error code makes a missing or unreadable folder a plain false instead
    // of an exception; the walk below likewise ends at the first error and keeps the files found
    // so far.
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
        // A directory walk has no specified order, so sorting makes the loads start in the same
        // order on each run and device.
        std::sort(files.begin(), files.end());
        for (std::string file : files)
        {
            // A script whose bare name is already in the module's file map is left out, so a file
            // in one of these folders does not load over it, whatever folder it lies in.
            if (m_HashCodeToLuaFile.contains(LuaFileManager::BareName(file)))
            {
                continue;
            }
            // As with the sub path above, an empty prefix would be found forever, so it is checked
            // before the loop.
            if (!srcPath.empty())
            {
                for (size_t at = file.find(srcPath); at != std::string::npos; at = file.find(srcPath))
                {
                    file.erase(at, srcPath.size());
                }
            }
            CDebug::Log("fileName: " + file);
            // Counts just the files handed to the loader. A skipped file has no completion, and
            // counting it would leave the wait below unfinished.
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
    // Shared, because the chain of callbacks goes on using the list after this method has
    // returned.
    auto list = std::make_shared<std::vector<std::string>>();
    for (const auto& [key, row] : ::LuaFileDataPool::Instance().Data())
    {
        // Several rows may name the same file; the search keeps it in the list once, so it is not
        // required again twice.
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

// Handles one script and continues from its completion, so the scripts are renewed strictly one
// after another in list order. The step past the last index ends the chain, and so does a module
// that is gone.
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
            // The module has to be forgotten first, since require answers with the loaded module
            // as long as it is registered. Without needRequire it is just forgotten, and the next
            // require from a script runs it anew.
            if (self && (*self)->luaState)
            {
                (*self)->luaState->ForgetModule(script);
                if (needRequire)
                {
                    (*self)->luaState->Require(script);
                }
            }
            // Runs even when the module or its state is gone, so a caller that chains on it is
            // still told that this step is over.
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
            // Returns before anything is forgotten, so after a failed load the state keeps the
            // module it had.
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
            // DoFile executes the script again and leaves the module registration alone; the other
            // branch drops the registration so that require really runs the new text.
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

void LuaModule::ReloadAll()
{
    using Entry = std::pair<std::string, std::string>; // path without ".lua", bare name
    std::vector<Entry> required;
    std::vector<Entry> windows;
    std::vector<Entry> others;
    // The sorting has to happen before the state is disposed of, because the old state is the one
    // that knows which modules were loaded. Each script goes into exactly one of the three lists.
    if (luaState)
    {
        const WindowRegistered& hasWindow = TheHooks().registered;
        for (const auto& [key, row] : ::LuaFileDataPool::Instance().Data())
        {
            const int32_t type = row->scriptType;
            // Keeps the script types from Script to AdditionScript, both included, which relies on
            // the order of the enum's values.
            if (type < static_cast<int32_t>(ScriptType::Script) ||
                type > static_cast<int32_t>(ScriptType::AdditionScript))
            {
                continue;
            }
            Entry entry{WithoutLua(row->luafile), LuaFileManager::BareName(row->luafile)};
            // "PetUI" is kept out of the required list even when it is loaded; it goes on to the
            // window test and lands in one of the other two lists.
            if (entry.second != "PetUI" && luaState->IsModuleLoaded(entry.second))
            {
                required.push_back(std::move(entry));
            }
            else if (hasWindow && hasWindow(entry.second))
            {
                windows.push_back(std::move(entry));
            }
            else
            {
                others.push_back(std::move(entry));
            }
        }
    }
    // The old state must go before CreateState builds the new one, and the looper is started on
    // the new state before any script runs.
    DisposeState();
    CreateState();
    StartLooper();
    luaState->DoFile("Main.lua");
    luaState->DoFile("GUIDriver.lua");
    // The former reference belonged to the disposed state, so the function is fetched again once
    // the scripts above have run and could define it.
    levelLoaded = luaState->GetFunction("OnLevelWasLoaded");
    luaState->DoFile("MainMessageCenter.lua");
    // Modules that had been required are required again first, then the window scripts are run
    // directly.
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
        // These scripts were neither loaded modules nor windows, so they are handed to the loader
        // with no completion and are not run here.
        LuaFileManager::Instance().Load(WithLua(entry.first), nullptr, PathType::UnKnown, false);
    }
}

} // namespace CorvaFramework
