#include "framework/config/ContentFileLookup.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "framework/base/ClassStatic.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/config/IDataPool.h"
#include "framework/fileio/FileIOUtilityNative.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

struct AreaSource
{
    std::mutex lock;
    std::function<int64_t()> source;
};

void ResetArea(AreaSource& area)
{
    std::lock_guard guard(area.lock);
    area.source = nullptr;
}

AreaSource& Area()
{
    return ClassStatic<AreaSource>(&ResetArea);
}

bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

int64_t ContentFileLookup::AreaID()
{
    std::function<int64_t()> source;
    {
        AreaSource& area = Area();
        std::lock_guard guard(area.lock);
        source = area.source;
    }
    return source ? source() : 0;
}

void ContentFileLookup::SetAreaIdSource(std::function<int64_t()> source)
{
    IDataPool::SetAreaIdSource(source);
    AreaSource& area = Area();
    std::lock_guard guard(area.lock);
    area.source = std::move(source);
}

std::string ContentFileLookup::GetStreamAssetPath(const std::string& path)
{
    return FrameworkConfig::streamingAssetsPath() + path;
}

std::string ContentFileLookup::GetPersistentPath(const std::string& path)
{
    return FrameworkConfig::persistentDataPath() + path;
}

std::string ContentFileLookup::GetExtraPath(const std::string& path)
{
    return PathUtility::Combine(
        FrameworkConfig::persistentDataPath(),
        std::string(FrameworkConfig::ExtraDir) + "/" + Platform::Runtime::ToString(AreaID()) + path, false);
}

bool ContentFileLookup::ApplyPathType(std::string& path, PathType phType)
{
    if (phType == PathType::UnKnown)
    {
        return true;
    }
    std::string folder = FrameworkConfig::Instance().GetSrcPath(phType);
    std::erase(folder, '.');
    if (folder.empty())
    {
        return false;
    }
    // "../../Config/DB/" becomes "/Config/DB/".
    folder.erase(0, 1);
    path = PathUtility::FixedPathSeparatorsForPlatform(PathUtility::Combine(folder, path, false), false);
    return true;
}

ContentFileLookup::DirectoryType ContentFileLookup::GetRealPath(const std::string& path, std::string& result,
                                                                PathType phType)
{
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
        if (FileIOUtilityNative::Current()->Exists(result))
        {
            return DirectoryType::StreamingDir;
        }
    }
    result.clear();
    return DirectoryType::UnKnow;
}

std::string ContentFileLookup::GetPackagePath(const std::string& path, PathType phType)
{
    std::string relative = path;
    if (!ApplyPathType(relative, phType))
    {
        return {};
    }
    std::string result = GetStreamAssetPath(relative);
    return FileIOUtilityNative::Current()->Exists(result) ? result : std::string();
}

} // namespace CorvaFramework
