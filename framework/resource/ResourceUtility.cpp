/*
 * Answers type questions from the bundle table, sorts asset paths into UI or custom by folder, and
 * draws random creation ids.
 */
#include "framework/resource/ResourceUtility.h"

#include "framework/config/FrameworkConfig.h"
#include "framework/utility/GUIDUtility.h"

namespace CorvaFramework
{

const std::vector<PathType> GetAssetInfoUtility::UIAssetPath{PathType::Font, PathType::UIAltas};
const std::vector<PathType> GetAssetInfoUtility::CustomAssetPath{PathType::Effect, PathType::Shader};

bool ResourceUtility::IsAssetType(int32_t key, AssetType type)
{
    auto row = BundleInfoDataPool::Instance().Get(key);
    // A key without a row is of no type.
    return row != nullptr && row->Type == type;
}

AssetAscription GetAssetInfoUtility::GetAssetAsciption(const std::string& assetPath)
{
    for (PathType type : UIAssetPath)
    {
        // The folder may stand anywhere in the path, not just at its start.
        const std::string folder = FrameworkConfig::Instance().GetPath(type);
        // An unset folder would match every path.
        if (!folder.empty() && assetPath.find(folder) != std::string::npos)
        {
            return AssetAscription::UI;
        }
    }
    return AssetAscription::Custom;
}

uint64_t ResourceUtility::NewCreationId()
{
    uint64_t id = 0;
    // A draw of 0 is repeated, so the loop nearly always ends after one pass.
    while (id == 0)
    {
        id = GUIDUtility::Generate_uInt64();
    }
    return id;
}

} // namespace CorvaFramework
