#pragma once
// Small questions about bundle keys and asset paths, answered from the bundle table and the configured
// folders. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/config/PathType.h"
#include "framework/serialization/AssetType.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

class ResourceUtility
{
public:
    // Whether the bundle table has a row for the key of that type.
    static bool IsAssetType(int32_t key, AssetType type);
    // The creation id of a pooled load (model pool, clip pool): a fresh random 64-bit GUID id, never 0,
    // which the pools read as "nothing pending".
    static uint64_t NewCreationId();
};

class GetAssetInfoUtility
{
public:
    static const std::vector<PathType> UIAssetPath;
    static const std::vector<PathType> CustomAssetPath;

    // UI when the path contains the folder of a UI path type, else Custom.
    static AssetAscription GetAssetAsciption(const std::string& assetPath);
    static bool IsBelongToUIAssetPathType(const std::string& assetPath)
    {
        return GetAssetAsciption(assetPath) == AssetAscription::UI;
    }
    static bool IsBelongToCustomAssetPathType(const std::string& assetPath)
    {
        return GetAssetAsciption(assetPath) == AssetAscription::Custom;
    }
};

} // namespace CorvaFramework
