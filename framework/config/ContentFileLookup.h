#pragma once
// PathUtility's lookup of content files (framework/utility) with the pieces of this level connected:
// each kind's source folder from the framework settings and the native runtime's test of packaged
// files. The layers above reach the lookup through here; the first call connects them.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/config/PathType.h"
#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

class ContentFileLookup
{
public:
    using DirectoryType = PathUtility::DirectoryType;

    static std::string GetStreamAssetPath(const std::string& path);
    static std::string GetPersistentPath(const std::string& path);
    static std::string GetExtraPath(const std::string& path);
    static DirectoryType GetRealPath(const std::string& path, std::string& result,
                                     PathType phType = PathType::UnKnown);
    static std::string GetPackagePath(const std::string& path, PathType phType = PathType::UnKnown);

    static int64_t AreaID();
    // Also sets the table pools' source of the per-area copies.
    static void SetAreaIdSource(std::function<int64_t()> source);

    // Installs this level's pieces into PathUtility (PathUtility::SetContentHooks); every lookup made
    // here does it again, which costs less than the file tests that follow.
    static void ConnectServices();
};

} // namespace CorvaFramework
