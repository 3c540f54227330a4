/*
 * Resolves a script name to one file location, has it read in the background and answers the
 * callers from a cache keyed by bare name. Load maps the name through the two tables, confines the
 * result, prefers an override whose digest matches and otherwise takes the packaged file. Requests
 * for a location already being read join its in-flight entry instead of starting a second read.
 * OnLoadDataCall then removes that entry, stores the bytes and runs the waiting callbacks, in that
 * order. The cache and the in-flight map have no lock, so both belong to the main thread.
 */
#include "framework/lua/LuaFileManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "framework/config/FrameworkConfig.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/kernel/DebugMode.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaDefine.h"
#include "framework/native/NativeRuntime.h"
#include "framework/utility/PathConfinement.h"
#include "platform/engine/Application.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

namespace
{

std::string Confined(const std::string& root, const std::string& relative)
{
    // An empty root is refused before confinement, so a relative path is never resolved without a
    // base folder. Callers read "" as having no location.
    if (root.empty())
    {
        return {};
    }
    return PathConfinement::Confine(root, relative).value_or(std::string());
}

bool SameDigest(std::string_view a, std::string_view b)
{
    // Digests are hex text that may differ in letter case, so "AB12" equals "ab12". The size test
    // comes first because std::equal reads as many characters from b as a has; the unsigned casts
    // keep std::tolower within its defined range.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

bool EndsWith(std::string_view text, std::string_view end)
{
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The path with its file name replaced by `fileName`.
std::string WithFileName(const std::string& path, const std::string& fileName)
{
    const size_t slash = path.find_last_of("/\\");
    // "Lua/GUIScript/Foo.lua" with "ab12.png" gives "Lua/GUIScript/ab12.png"; a path without a
    // folder becomes just the new name.
    return slash == std::string::npos ? fileName : path.substr(0, slash + 1) + fileName;
}

} // namespace

std::string LuaFileManager::BareName(std::string_view path)
{
    // Only the last dot of the file name cuts, and dots in folder names don't count:
    // "v1.2/Foo.lua" gives "Foo". Because this is the cache key, scripts of the same name in
    // different folders share one entry, and the later one stored replaces the earlier.
    const size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

int64_t LuaFileManager::AreaID()
{
    return ::BootConfigDataPool::Instance().GetAreaID();
}

std::string LuaFileManager::GetPath(const std::string& path)
{
    return Confined(Platform::Engine::Application::StreamingAssetsPath(), path);
}

std::string LuaFileManager::GetPersistentPath(const std::string& path)
{
    return Confined(Platform::Engine::Application::PersistentDataPath(), path);
}

std::string LuaFileManager::GetExtraPath(const std::string& path)
{
    // For area 7 and "Lua/a.png" the path confined under the persistent folder is
    // "extra/7/Lua/a.png".
    return Confined(Platform::Engine::Application::PersistentDataPath(),
                    std::string("extra/") + Platform::Runtime::ToString(AreaID()) + "/" + path);
}

std::string LuaFileManager::GetUrl(const std::string& luaFile, PathType /*phtype*/) const
{
    return GetPath(luaFile);
}

std::string LuaFileManager::GetSubPath(PathType phtype)
{
    std::string folder;
    try
    {
        // The settings lookup may throw for a kind; that is logged and answered with "", which
        // GetLuaDir passes on and FindFile skips.
        folder = FrameworkConfig::Instance().GetSrcPath(phtype);
    }
    catch (const std::exception& error)
    {
        CDebug::LogError("script folder of kind {0}: {1}", static_cast<int32_t>(phtype),
                         std::string(error.what()));
        return {};
    }
    // The order of these steps matters. Removing dots and turning backslashes can both create
    // double slashes, which the loop then collapses, leaving at most one leading slash to drop.
    // "../Lua\\/GUIScript" goes through "/Lua\\/GUIScript" and "/Lua//GUIScript" to
    // "Lua/GUIScript".
    std::erase(folder, '.');
    std::replace(folder.begin(), folder.end(), '\\', '/');
    for (size_t at = folder.find("//"); at != std::string::npos; at = folder.find("//"))
    {
        folder.erase(at, 1);
    }
    if (!folder.empty() && folder.front() == '/')
    {
        folder.erase(0, 1);
    }
    return folder;
}

std::string LuaFileManager::GetLuaDir(PathType phtype)
{
    const std::string sub = GetSubPath(phtype);
    if (sub.empty())
    {
        return {};
    }
    std::string dir = GetPath(sub);
    return dir.empty() ? dir : dir + "/";
}

std::optional<std::string> LuaFileManager::FindFile(const std::string& fileName) const
{
    if (fileName.empty())
    {
        // An empty name gives an empty string, not nullopt, so a caller has to tell "nothing
        // asked" from "not found".
        return std::string();
    }
    // Any extension given is swapped for the stored one: "UI/Foo.lua" is looked up as "Foo.png",
    // and the folder part is ignored.
    const std::string wanted = BareName(fileName) + FILE_EXT;
    namespace fs = std::filesystem;
    // Folders are searched in the order of m_DirLuaPath, so a GUIScript file wins over a Script
    // file of the same name. The error_code overloads make a missing or unreadable folder move the
    // search to the next kind instead of throwing.
    for (PathType type : m_DirLuaPath)
    {
        const std::string dir = GetLuaDir(type);
        std::error_code error;
        if (dir.empty() || !fs::is_directory(dir, error))
        {
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(dir, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
        {
            if (it->is_regular_file(error) && it->path().filename() == wanted)
            {
                return it->path().generic_string();
            }
        }
    }
    return std::nullopt;
}

bool LuaFileManager::HasFile(std::string_view name) const
{
    return m_Files.find(BareName(name)) != m_Files.end();
}

std::optional<std::string_view> LuaFileManager::GetFile(std::string_view fileName) const
{
    const auto it = m_Files.find(BareName(fileName));
    if (it == m_Files.end())
    {
        return std::nullopt;
    }
    // The view borrows the cached buffer and lasts only until that name is replaced or cleared; a
    // caller that keeps the text longer must copy it.
    return std::string_view(reinterpret_cast<const char*>(it->second.bytes.get()),
                            static_cast<size_t>(it->second.size));
}

int32_t LuaFileManager::GetFile(std::string_view fileName, const uint8_t*& filePtr) const
{
    const auto it = m_Files.find(BareName(fileName));
    if (it == m_Files.end())
    {
        filePtr = nullptr;
        return 0;
    }
    filePtr = it->second.bytes.get();
    return it->second.size;
}

void LuaFileManager::AddFile(std::string_view name, NativeBytes datas, int32_t size)
{
    // Assigning over an existing entry drops its buffer, so views and pointers handed out for that
    // name end here. A negative size is stored as 0, which keeps the size_t cast in GetFile from
    // producing a huge length.
    m_Files[BareName(name)] = CachedFile{std::move(datas), std::max(size, 0)};
}

void LuaFileManager::ClearFile(std::string_view name)
{
    const auto it = m_Files.find(BareName(name));
    if (it != m_Files.end())
    {
        m_Files.erase(it);
    }
}

void LuaFileManager::ClearAllFile()
{
    // The names are copied first because ClearFile erases from m_Files, which would invalidate the
    // iterator of a loop running over the map itself.
    std::vector<std::string> names;
    for (const auto& [name, file] : m_Files)
    {
        names.push_back(name);
    }
    for (const std::string& name : names)
    {
        ClearFile(name);
    }
}

void LuaFileManager::ClearNotPreloadFile(const std::vector<std::string>& notPreloadUrls)
{
    if (notPreloadUrls.empty())
    {
        CDebug::Log("没有需要清除的非预加载的文件");
        return;
    }
    CDebug::Log("开始清除非预加载的文件，数量为：{0}", static_cast<int32_t>(notPreloadUrls.size()));
    for (const std::string& url : notPreloadUrls)
    {
        const std::string name = BareName(url);
        if (HasFile(name) && name.find("LoadingUI") == std::string::npos)
        {
            ClearFile(name);
        }
    }
}

std::string LuaFileManager::GetOutsidePath(const std::string& path, const std::string& srcPath,
                                           bool& fromSrc) const
{
    fromSrc = false;
    const auto existing = [](const std::string& location)
    { return !location.empty() && NativeRuntime::Exists(location); };
    // Outside debug mode, or without a source path, only the stored name is tried: the area's
    // extra folder first, then the persistent folder.
    if (!DebugMode::IsOn() || srcPath.empty())
    {
        if (std::string extra = GetExtraPath(path); existing(extra))
        {
            return extra;
        }
        if (std::string persistent = GetPersistentPath(path); existing(persistent))
        {
            return persistent;
        }
        return {};
    }
    // Debug mode tries four places in turn: source name in extra, source name in persistent,
    // stored name in extra, stored name in persistent. Candidates are told apart by address, so
    // fromSrc stays right even when both texts are equal.
    for (const std::string* candidate : {&srcPath, &path})
    {
        const bool isSrc = candidate == &srcPath;
        if (std::string extra = GetExtraPath(*candidate); existing(extra))
        {
            fromSrc = isSrc;
            if (isSrc)
            {
                CDebug::Log("Debug Read Extra has lua : {0}", extra);
            }
            return extra;
        }
        if (std::string persistent = GetPersistentPath(*candidate); existing(persistent))
        {
            fromSrc = isSrc;
            if (isSrc)
            {
                CDebug::Log("Debug Read Persistent has lua : {0}", persistent);
            }
            return persistent;
        }
    }
    return {};
}

std::string LuaFileManager::CheckedOutsidePath(const std::string& stored, const std::string& srcPath,
                                               const std::string& digest) const
{
    bool fromSrc = false;
    const std::string outside = GetOutsidePath(stored, srcPath, fromSrc);
    if (outside.empty())
    {
        return {};
    }
    // Without a digest an override is never used, whatever it holds. Scripts found in neither
    // table therefore come from the packaged content.
    if (digest.empty())
    {
        CDebug::LogError("script copy {0} has no digest to check; the packaged copy is used", outside);
        return {};
    }
    const std::string actual = NativeRuntime::GetMD5(outside);
    // Only the first existing override is checked. If the extra copy fails, a matching persistent
    // copy is not tried and the caller falls back to the packaged file.
    if (!SameDigest(actual, digest))
    {
        CDebug::LogError("script copy {0} does not match its digest; the packaged copy is used", outside);
        return {};
    }
    return outside;
}

void LuaFileManager::Load(const std::string& luaScriptIn, OnScriptLoadCall callback, PathType phtype,
                          bool bHasNoload)
{
    // Also reports success, when the error text is empty. It holds the callback by reference, so
    // it must not be used after the callback has been moved into the in-flight entry below.
    const auto fail = [&](const std::string& name, const std::string& error)
    {
        if (callback)
        {
            callback(name, error);
        }
    };
    if (bHasNoload && HasFile(luaScriptIn))
    {
        fail(BareName(luaScriptIn), std::string());
        return;
    }
    std::string luaScript = luaScriptIn;
    std::string digest;
    // The correspondence table may replace the requested name with another script path. This comes
    // before the kind and the file row are looked up, since both depend on the final name.
    if (const auto correspondence = ::LuaFileCorrespondenceDataPool::Instance().Get(luaScript))
    {
        luaScript = correspondence->luafile;
        digest = correspondence->MD5;
    }
    if (phtype == PathType::UnKnown)
    {
        phtype = LuaDefine::GetPathType(LuaDefine::GetScriptType(luaScript));
    }
    std::string stored;
    if (const auto row = ::LuaFileDataPool::Instance().Get(luaScript))
    {
        // The row's digest overrides the one from the correspondence table. With HashName "ab12",
        // "Lua/GUIScript/Foo.lua" is stored as "Lua/GUIScript/ab12.png".
        stored = WithFileName(luaScript, row->HashName + FILE_EXT);
        digest = row->MD5;
    }
    else
    {
        CDebug::Log("LuaFileDataPool 中没有这个文件，请检查 ： {0}", luaScript);
        const std::string bare = BareName(luaScript);
        // Without a row the script's own name stands in for the hash: "Lua/GUIScript/Foo" is
        // sought as "Lua/GUIScript/Foo.png", and its logical name becomes "Lua/GUIScript/Foo.lua".
        stored = WithFileName(luaScript, bare + FILE_EXT);
        if (!EndsWith(luaScript, ".lua"))
        {
            luaScript = WithFileName(luaScript, bare + ".lua");
        }
    }
    std::string why;
    // Table and caller text is checked before it is joined to any root; a refusal still answers
    // the callback, with the reason.
    const std::optional<std::string> relative = PathConfinement::RelativeName(stored, &why);
    if (!relative)
    {
        CDebug::LogError("script {0} refused: {1}", luaScript, why);
        fail(BareName(luaScript), "refused script path: " + why);
        return;
    }
    stored = *relative;
    std::string srcPath;
    // Script and LuaLib get no source path, so the debug lookup by source name applies only to the
    // other kinds.
    if (phtype != PathType::Script && phtype != PathType::LuaLib)
    {
        srcPath = PathConfinement::RelativeName(luaScript).value_or(std::string());
    }
    std::string location = CheckedOutsidePath(stored, srcPath, digest);
    if (location.empty())
    {
        location = GetUrl(stored, phtype);
    }
    if (location.empty())
    {
        // Answered all the same: the start-up and the loading tasks count completions and would wait.
        CDebug::LogError("script {0} has no packaged location", luaScript);
        fail(BareName(luaScript), FileIOUtility::NotFoundError);
        return;
    }
    // The location is the key, so two names that resolve to the same file share one read. The
    // bytes are cached, and the callbacks answered, under the name of the request that came first.
    auto [it, fresh] = m_UrlCorrespondence.try_emplace(location);
    if (!fresh)
    {
        if (callback)
        {
            it->second.calls.push_back(std::move(callback));
        }
        return;
    }
    it->second.luaScript = luaScript;
    if (callback)
    {
        it->second.calls.push_back(std::move(callback));
    }
    // The entry and its callback are in place before the read starts, because OnLoadDataCall finds
    // them by this location and ignores an answer it has no entry for.
    FileIOUtility::Read(
        location, nullptr, true, LuaDefine::DEFULT_KEY(), LuaDefine::DEFULT_IV(),
        [](const std::string& url, NativeBytes bytes, int32_t size, const std::string& error)
        { LuaFileManager::Instance().OnLoadDataCall(url, std::move(bytes), size, error); });
}

void LuaFileManager::OnLoadDataCall(const std::string& url, NativeBytes buffer, int32_t size,
                                    const std::string& error)
{
    const auto it = m_UrlCorrespondence.find(url);
    if (it == m_UrlCorrespondence.end())
    {
        return;
    }
    // Taken out first: a callback may load the same location again.
    InFlight read = std::move(it->second);
    m_UrlCorrespondence.erase(it);
    std::string failure = error;
    // A reader that reports no error but gives no buffer or a negative size counts as failed. An
    // empty file, with a buffer and size 0, is cached as a success.
    if (failure.empty() && (buffer == nullptr || size < 0))
    {
        failure = FileIOUtility::ReadError;
    }
    const std::string bare = BareName(read.luaScript);
    if (!failure.empty())
    {
        CDebug::LogError("{0}\n{1} load err : {2}", url, read.luaScript, failure);
    }
    else
    {
        // Cached before the callbacks run, so a callback can fetch the script at once. On failure
        // nothing is stored, and an older copy under the same name stays.
        AddFile(bare, std::move(buffer), size);
    }
    // Callbacks run in the order their loads were asked for. Load stores only non-empty ones, so
    // none needs a test here.
    for (OnScriptLoadCall& call : read.calls)
    {
        call(bare, failure);
    }
}

} // namespace CorvaFramework
