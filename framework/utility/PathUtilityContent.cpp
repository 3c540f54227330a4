// PathUtility's lookup of content files across the device's folders.
#include "framework/utility/PathUtility.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "framework/base/ClassStatic.h"
#include "platform/engine/Application.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// Finds a content file by building its full path under each device folder in turn and testing
// whether a file is there. A lookup first places the path below its kind's folder through the
// installed hooks, then probes the area's folder, the persistent folder and the packaged folder.
// Folder roots and the area source sit in one resettable state, the hooks in another that a reset
// leaves alone. Each has its own mutex, and hooks and the area source are copied out under it and
// called after its release, so they may call back into this class.
constexpr const char* kExtraDir = "extra";

// The engine's folders as first read, and the area source: class-wide, reset between cases.
struct ContentState
{
    std::mutex lock;
    std::optional<std::string> streamingAssetsPath;
    std::optional<std::string> persistentDataPath;
    std::function<int64_t()> areaSource;
};

void ResetContent(ContentState& state)
{
    std::lock_guard guard(state.lock);
    state.streamingAssetsPath.reset();
    state.persistentDataPath.reset();
    state.areaSource = nullptr;
}

ContentState& Content()
{
    return ClassStatic<ContentState>(&ResetContent);
}

// Wiring, not state: installed once at start-up and kept across class-wide resets.
struct Hooks
{
    std::mutex lock;
    PathUtility::ContentHooks hooks;
};

Hooks& InstalledHooks()
{
    static Hooks hooks;
    return hooks;
}

PathUtility::ContentHooks CurrentHooks()
{
    Hooks& installed = InstalledHooks();
    std::lock_guard guard(installed.lock);
    return installed.hooks;
}

// The lock is held across `read`, so threads racing on first use read the folder once; `read` must
// therefore not call back into anything that takes this lock. An empty answer is kept too, since
// the optional is then set. The caller gets a copy, which a later reset cannot invalidate.
std::string Captured(std::optional<std::string> ContentState::*slot, std::string (*read)())
{
    ContentState& state = Content();
    std::lock_guard guard(state.lock);
    if (!(state.*slot))
    {
        state.*slot = read();
    }
    return *(state.*slot);
}

bool IsFile(const std::string& path)
{
    // With the error code overload, a file system error counts as "no file" instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsPackagedFile(const std::string& path)
{
    const auto test = CurrentHooks().PackagedFileExists;
    return test ? test(path) : IsFile(path);
}

} // namespace

std::string PathUtility::streamingAssetsPath()
{
    return Captured(&ContentState::streamingAssetsPath, &Platform::Engine::Application::StreamingAssetsPath);
}

std::string PathUtility::persistentDataPath()
{
    return Captured(&ContentState::persistentDataPath, &Platform::Engine::Application::PersistentDataPath);
}

int64_t PathUtility::AreaID()
{
    std::function<int64_t()> source;
    {
        ContentState& state = Content();
        std::lock_guard guard(state.lock);
        source = state.areaSource;
    }
    return source ? source() : 0;
}

void PathUtility::SetAreaIdSource(std::function<int64_t()> source)
{
    ContentState& state = Content();
    std::lock_guard guard(state.lock);
    state.areaSource = std::move(source);
}

void PathUtility::SetContentHooks(ContentHooks hooks)
{
    Hooks& installed = InstalledHooks();
    std::lock_guard guard(installed.lock);
    installed.hooks = std::move(hooks);
}

std::string PathUtility::GetStreamAssetPath(const std::string& path)
{
    return streamingAssetsPath() + path;
}

std::string PathUtility::GetPersistentPath(const std::string& path)
{
    return persistentDataPath() + path;
}

std::string PathUtility::GetExtraPath(const std::string& path)
{
    // Nothing is put between the id and `path`, hence its leading "/": root "/data", area 7 and
    // "/a.db" give "/data/extra/7/a.db". The second part must not start with "/", or Combine would
    // drop the root.
    return Combine(persistentDataPath(),
                   std::string(kExtraDir) + "/" + Platform::Runtime::ToString(AreaID()) + path, false);
}

bool PathUtility::ApplyPathType(std::string& path, PathType phType)
{
    if (phType == PathType{})
    {
        return true;
    }
    const auto srcPath = CurrentHooks().SrcPath;
    std::string folder = srcPath ? srcPath(phType) : std::string();
    std::erase(folder, '.');
    if (folder.empty())
    {
        return false;
    }
    // "../../Config/DB/" becomes "/Config/DB/".
    folder.erase(0, 1);
    // A rooted `path` would win over the folder in Combine, so with a kind it comes without a
    // leading "/": "/Config/DB/" and "item.db" give "/Config/DB/item.db". The false flags keep a
    // "/" off the end of the file name.
    path = FixedPathSeparatorsForPlatform(Combine(folder, path, false), false);
    return true;
}

PathUtility::DirectoryType PathUtility::GetRealPath(const std::string& path, std::string& result,
                                                    PathType phType)
{
    // Copied before `result` is written, so both arguments may be the same string.
    std::string relative = path;
    if (ApplyPathType(relative, phType))
    {
        result = GetExtraPath(relative);
        if (IsFile(result))
        {
            return DirectoryType::PersistentExtraDir;
        }
        result = GetPersistentPath(relative);
        if (IsFile(result))
        {
            return DirectoryType::PersistentDir;
        }
        result = GetStreamAssetPath(relative);
        if (IsPackagedFile(result))
        {
            return DirectoryType::StreamingDir;
        }
    }
    // Clears the last path probed, which held no file.
    result.clear();
    return DirectoryType::UnKnow;
}

std::string PathUtility::GetPackagePath(const std::string& path, PathType phType)
{
    std::string relative = path;
    if (!ApplyPathType(relative, phType))
    {
        return {};
    }
    std::string result = GetStreamAssetPath(relative);
    return IsPackagedFile(result) ? result : std::string();
}

} // namespace CorvaFramework
