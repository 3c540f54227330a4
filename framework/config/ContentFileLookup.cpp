#include "framework/config/ContentFileLookup.h"

#include <utility>

#include "framework/config/FrameworkConfig.h"
#include "framework/config/IDataPool.h"
#include "framework/fileio/FileIOUtilityNative.h"

namespace CorvaFramework
{

void ContentFileLookup::ConnectServices()
{
    PathUtility::SetContentHooks({
        .SrcPath = [](PathType phType) { return FrameworkConfig::Instance().GetSrcPath(phType); },
        .PackagedFileExists = [](const std::string& path)
        { return FileIOUtilityNative::Current()->Exists(path); },
    });
}

std::string ContentFileLookup::GetStreamAssetPath(const std::string& path)
{
    return PathUtility::GetStreamAssetPath(path);
}

std::string ContentFileLookup::GetPersistentPath(const std::string& path)
{
    return PathUtility::GetPersistentPath(path);
}

std::string ContentFileLookup::GetExtraPath(const std::string& path)
{
    return PathUtility::GetExtraPath(path);
}

ContentFileLookup::DirectoryType ContentFileLookup::GetRealPath(const std::string& path, std::string& result,
                                                                PathType phType)
{
    ConnectServices();
    return PathUtility::GetRealPath(path, result, phType);
}

std::string ContentFileLookup::GetPackagePath(const std::string& path, PathType phType)
{
    ConnectServices();
    return PathUtility::GetPackagePath(path, phType);
}

int64_t ContentFileLookup::AreaID()
{
    return PathUtility::AreaID();
}

void ContentFileLookup::SetAreaIdSource(std::function<int64_t()> source)
{
    IDataPool::SetAreaIdSource(source);
    PathUtility::SetAreaIdSource(std::move(source));
}

} // namespace CorvaFramework
