// The orchestrator's bookkeeping of changed table files and preload scripts.

#include <algorithm>
#include <filesystem>
#include <map>

#include "framework/config/ConfigFileManager.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaDefine.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "framework/utility/WordFilterUtility.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::FileUtility;
using CorvaFramework::IDataPool;
using CorvaFramework::PathType;
using CorvaFramework::PathUtility;

// "../../Table/a.xml" without "../.." becomes "/Table/a.xml". The search resumes where the cut was
// made. part must not be empty: an empty one is found at every position and the loop would not
// end.
std::string RemoveAll(std::string text, const std::string& part)
{
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    {
        text.erase(at, part.size());
    }
    return text;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Gathers pointers to the pools of the three groups; the manager does not own them. Until this has
// run, and again after ReloadConfig has emptied the list, AddUpdateConfig finds no pool to mark.
void UpdateManager::GenTotalIDataPool()
{
    _totalPools.clear();
    for (auto* pools :
         {&DBDataPoolsInfo::GetDataPools(), &CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools(),
          &GameSettingDataPoolsInfo::GetDataPools()})
    {
        _totalPools.insert(_totalPools.end(), pools->begin(), pools->end());
    }
    _needUpdatePools.clear();
}

void UpdateManager::AddUpdateConfig(const std::string& fileName, const std::string& newMd5)
{
    // The strings are captured by value because the queued work may run after the caller's
    // references are gone.
    CorvaFramework::LoomUtility::QueueOnMainThread(
        [fileName, newMd5]
        {
            if (UpdateManager::Exists())
            {
                UpdateManager::Instance().AddUpdateConfigOnMainThread(fileName, newMd5);
            }
        });
}

// Marks the table a downloaded file belongs to for ReloadConfig, unless the file in use already
// has the new digest. An empty name or digest, or a file matching no pool, is ignored.
void UpdateManager::AddUpdateConfigOnMainThread(const std::string& fileName, const std::string& newMd5)
{
    if (fileName.empty() || newMd5.empty())
    {
        return;
    }
    const std::string stem = PathUtility::GetFileNameWithoutExtension(fileName);
    // A file "x/Item.xml" has the stem "Item" and matches a pool with that HashName or with a path
    // ending in "Item.xml". The first match in gathering order wins.
    const auto found =
        std::find_if(_totalPools.begin(), _totalPools.end(),
                     [&stem](IDataPool* pool)
                     { return pool->HashName() == stem || pool->Path().ends_with(stem + ".xml"); });
    if (found == _totalPools.end())
    {
        return;
    }
    IDataPool* pool = *found;
    CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance();
    if (configs == nullptr)
    {
        return;
    }
    // The outside path is asked for first, and the general lookup serves only when that gives
    // nothing.
    std::string current = configs->GetOutsidePath(RemoveAll(pool->Path(), "../.."), pool->HashName());
    if (current.empty())
    {
        current = configs->GetConfigPath(pool->Path(), pool->HashName(), pool->CfgPathType());
    }
    std::error_code error;
    // No file, or one whose digest cannot be had, counts as changed and falls through to the
    // marking below.
    if (std::filesystem::is_regular_file(current, error))
    {
        const std::string md5 = FileUtility::GetMD5HashFromFile(current);
        if (!md5.empty() && md5 == newMd5)
        {
            return;
        }
    }
    // One table can be reported more than once in a pass; it is listed, and so loaded, once.
    if (std::find(_needUpdatePools.begin(), _needUpdatePools.end(), pool) != _needUpdatePools.end())
    {
        return;
    }
    CDebug::Log("加到需要重载的表中 ： " + pool->Path());
    _needUpdatePools.push_back(pool);
}

void UpdateManager::ReloadConfig()
{
    // The launcher's own tables come from the update servers and stay as they were read.
    for (IDataPool* fixed :
         std::initializer_list<IDataPool*>{&ServerListDataPool::Instance(), &WebsiteDataPool::Instance(),
                                           &BootConfigDataPool::Instance(), &SoVersionDataPool::Instance()})
    {
        std::erase(_needUpdatePools, fixed);
    }
    CDebug::Log("重新加载配置！这里主要是Config");
    // In the same area a marked table with no rows is skipped. After a change of area every table
    // still marked is loaded, rows or not.
    const bool sameArea = BootConfigDataPool::Instance().GetAreaID() == m_LastAreaID;
    bool reloaded = false;
    CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance();
    // The conditional yields a temporary copy, so the loop does not depend on _needUpdatePools
    // staying unchanged during a load. Without a config manager it is empty, and the lists are
    // still cleared below.
    for (IDataPool* pool : configs != nullptr ? _needUpdatePools : std::vector<IDataPool*>{})
    {
        if (sameArea && pool->Count() < 1)
        {
            continue;
        }
        CDebug::Log("重新加载配置文件： " + pool->Path());
        configs->Load(*pool, false);
        reloaded = true;
    }
    // Runs once after the last load, so receivers of the message find all tables reloaded; skipped
    // when nothing was loaded.
    if (reloaded)
    {
        WordFilterUtility::ClearWordNodes();
        if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
        {
            bus->Send(static_cast<int32_t>(GM::ReloadConfig), std::vector<Platform::Runtime::Boxed>{});
        }
        IUpdateHost::Current().ReLoadGUIDataPool();
    }
    _needUpdatePools.clear();
    _totalPools.clear();
}

// Walks checkDir with its subfolders and records the scripts whose content differs from the
// installed one. It only fills needReloadPreloadScript; ReloadPreloadScript does the loading.
void UpdateManager::CheckNeedReloadPreloadScript(const std::string& checkDir)
{
    if (checkDir.empty())
    {
        CDebug::LogError("路径为空");
        return;
    }
    if (!CorvaFramework::DirectoryUtility::IsExists(checkDir))
    {
        CDebug::LogError("路径不存在：" + checkDir);
        return;
    }
    for (const std::string& file : CorvaFramework::DirectoryUtility::GetFiles(
             checkDir, "*.*", CorvaFramework::SearchOption::AllDirectories))
    {
        std::string path = PathUtility::FixedPathSeparators(file, false);
        // Cuts everything up to and including the staging folder: "/data/TempForder/Script/a.lua"
        // becomes "Script/a.lua". A path without that folder stays whole.
        const size_t staged = path.rfind(TempForder);
        if (staged != std::string::npos)
        {
            path = path.substr(staged + std::char_traits<char>::length(TempForder));
        }
        const PathType type =
            CorvaFramework::LuaDefine::GetPathType(CorvaFramework::LuaDefine::GetScriptType(path));
        // Script files all count, AdditionScript files only with "AdditionWndCorres" in the path,
        // and GUIScript files only below a Define or Extend folder. The slashes in those two names
        // require a parent folder in the trimmed path.
        const bool counts =
            type == PathType::Script ||
            (type == PathType::AdditionScript && Contains(path, "AdditionWndCorres")) ||
            (type == PathType::GUIScript && (Contains(path, "/Define/") || Contains(path, "/Extend/")));
        if (!counts)
        {
            continue;
        }
        const std::string fileName = PathUtility::GetFileName(path);
        CDebug::Log("filename : " + fileName);
        // The digest is taken from file, the path as found on disk, since the trimmed path no
        // longer leads to it. Without a digest the comparison is skipped and the script counts as
        // changed.
        const std::string md5 = FileUtility::GetMD5HashFromFile(file);
        if (!md5.empty())
        {
            std::string installed;
            CorvaFramework::ContentFileLookup::GetRealPath(fileName, installed, type);
            // A script with no installed counterpart is new and is recorded like a changed one.
            if (installed.empty())
            {
                CDebug::Log(" 找不到老文件");
            }
            else if (FileUtility::GetMD5HashFromFile(installed) == md5)
            {
                CDebug::Log("没有更新 ： " + fileName);
                continue;
            }
        }
        CDebug::Log("需要更新 ：" + fileName);
        needReloadPreloadScript.TryAdd(path, type);
    }
}

void UpdateManager::ReloadPreloadScript()
{
    CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance();
    if (configs == nullptr)
    {
        return;
    }
    LuaFileDataPool& files = LuaFileDataPool::Instance();
    // Both tables are read again first, because the update may have changed which script a hash
    // name stands for.
    configs->Load(files, false);
    configs->Load(LuaFileCorrespondenceDataPool::Instance(), false);
    if (files.Count() == 0)
    {
        return;
    }
    // Maps each HashName to its luafile; if a HashName occurs twice, the later row wins.
    std::map<std::string, std::string> scripts;
    for (const std::string& key : files.GetAllKeys())
    {
        if (const auto row = files.Get(key))
        {
            scripts[row->HashName] = row->luafile;
        }
    }
    std::vector<std::pair<std::string, PathType>> toLoad;
    for (const auto& [path, type] : needReloadPreloadScript)
    {
        // The stem of a changed file is looked up as a hash name, so a file without a row in the
        // table is passed over.
        const auto found = scripts.find(PathUtility::GetFileNameWithoutExtension(path));
        if (found != scripts.end())
        {
            toLoad.emplace_back(found->second, type);
        }
    }
    // Loading starts after the walk over needReloadPreloadScript has ended, so a script that
    // causes a change to that list cannot disturb the iteration. The list is not emptied here; the
    // next Start does that.
    for (const auto& [script, type] : toLoad)
    {
        CorvaFramework::LuaFileManager::Instance().Load(script, nullptr, type, true);
    }
}

} // namespace CorvaGame
