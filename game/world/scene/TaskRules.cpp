/*
 * Fills terrain and dynamic object rules from type-erased data, and works out a map's picture grid
 * from its size in pixels.
 */
#include "game/world/scene/TaskRules.h"

#include "game/world/scene/SceneDefine.h"

namespace CorvaGame
{

// LitPicSize is an input here, not recomputed, and must not be zero. With 256, a map 3600 wide
// gets (3600 + 255) / 256 = 15 pictures across.
void TerrainLoadRuleData::InitData(int32_t mapCX, int32_t mapCY)
{
    SceneMapSizeX = mapCX;
    SceneMapSizeY = mapCY;
    AtlasSize = SceneDefine::ONE_ATLAS_SIZE;
    LitPicPos = static_cast<float>(LitPicSize) / SceneDefine::PIX_MP;
    // Rounded up: a part picture at the edge is a whole picture.
    MapHorLitPicNum = (mapCX + LitPicSize - 1) / LitPicSize;
    MapVerLitPicNum = (mapCY + LitPicSize - 1) / LitPicSize;
    LitPicSizePercent = static_cast<float>(LitPicSize) / static_cast<float>(AtlasSize);
    OneAtlasHVPicCount = AtlasSize / LitPicSize;
    OneAtlasPicCount = OneAtlasHVPicCount * OneAtlasHVPicCount;
    LitPicCount = MapHorLitPicNum * MapVerLitPicNum;
}

void TerrainLoadRule::ParseRule(const std::any& data)
{
    // The pointer form of any_cast gives null for another type instead of throwing, so Data then
    // keeps its values.
    if (const auto* layout = std::any_cast<TerrainLoadRuleData>(&data))
    {
        Data = *layout;
    }
}

void DynamicObjRule::ParseRule(const std::any& data)
{
    if (const auto* cell = std::any_cast<TerrainDynamicObjRuleData>(&data))
    {
        m_Data = *cell;
    }
}

const std::shared_ptr<SimpleSceneRule>& TaskRuleFactory::EmptyRule()
{
    if (!m_EmptyRule)
    {
        m_EmptyRule = std::make_shared<SimpleSceneRule>(std::string(), std::string());
    }
    return m_EmptyRule;
}

} // namespace CorvaGame
