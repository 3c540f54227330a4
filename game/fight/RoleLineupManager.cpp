/*
 * Turns the lineup tables into field positions and answers lookups from the result. The first
 * lookup that finds the cache empty runs the conversion for all lineups, using the screen size of
 * that moment. Later lookups only read the cache, so a changed screen size shows only after Clear
 * or another conversion.
 */
#include "game/fight/RoleLineupManager.h"

#include "framework/log/CDebug.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Screen.h"
#include "tables/scenes.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
namespace
{

// The position table is matched by element index first and site id second. Null at any level means
// there is no exact place, and the caller falls back to the layout pixels.
const SitePos* FindSitePos(const LineupPos* positions, size_t element, int32_t siteId)
{
    if (positions == nullptr || element >= positions->Sites.size() || positions->Sites[element] == nullptr)
    {
        return nullptr;
    }
    for (const auto& site : positions->Sites[element]->Sites)
    {
        if (site != nullptr && site->SiteId == siteId)
        {
            return site.get();
        }
    }
    return nullptr;
}

} // namespace

void RoleLineupManager::ConvertPCToMobile()
{
    const LineupDataPool& lineups = LineupDataPool::Instance();
    // An empty table leaves the cache as it was, so while both are empty each lookup tries the
    // conversion again.
    if (lineups.Count() == 0)
    {
        return;
    }
    LineupData.Clear();
    const float scaleZ = SceneDefine::SCALE_Z;
    const float pcWidth = static_cast<float>(SceneDefine::PC_WIDTH);
    const float pcHeight = static_cast<float>(SceneDefine::PC_HEIGHT);
    const float width = static_cast<float>(Platform::Engine::Screen::Width());
    const float height = static_cast<float>(Platform::Engine::Screen::Height());
    for (const auto& [id, row] : lineups.Data())
    {
        LineupInfo info;
        const auto positions = LineupPosDataPool::Instance().Get(id);
        for (size_t i = 0; i < row->Sites.size(); ++i)
        {
            std::vector<SiteInfo> list;
            if (row->Sites[i] != nullptr)
            {
                for (const auto& site : row->Sites[i]->Sites)
                {
                    if (site == nullptr)
                    {
                        continue;
                    }
                    float x = 0;
                    float z = 0;
                    if (const SitePos* exact = FindSitePos(positions.get(), i, site->SiteId))
                    {
                        x = exact->X;
                        z = exact->Y * scaleZ;
                    }
                    else
                    {
                        // Pixels are measured from the screen's centre and scaled by aspect. With
                        // X = 768 on a 1920 x 1080 screen: 768 / 512 - 1 = 0.5, times 960 is 480,
                        // times 768 / 1080 is about 341 pixels, where a 1024 x 768 screen gives
                        // 256. PIX_MP then turns pixels into field units.
                        x = pcHeight / height *
                            ((static_cast<float>(site->X) / (pcWidth * 0.5f) - 1.0f) * (width * 0.5f) /
                             SceneDefine::PIX_MP);
                        // Y grows downwards in the layout, so the sign is turned. The screen
                        // height cancels out: Y = 192 gives 0.5 * 384 = 192 pixels above the
                        // centre on any screen.
                        z = scaleZ * (pcHeight / height *
                                      ((1.0f - static_cast<float>(site->Y) / (pcHeight * 0.5f)) * (height * 0.5f) /
                                       SceneDefine::PIX_MP));
                    }
                    list.push_back({site->SiteId, x + static_cast<float>(SceneDefine::FIGHT_ORIGIN_X),
                                    z + static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z) * scaleZ, site->Row,
                                    site->Col});
                }
            }
            // A later element replaces the list of an earlier one.
            info.SiteList = std::move(list);
        }
        LineupData.Set(id, std::move(info));
    }
}

Platform::Engine::Vector3 RoleLineupManager::GetPosById(int lineupid, int siteId)
{
    if (LineupData.Count() == 0)
    {
        ConvertPCToMobile();
    }
    if (const LineupInfo* info = LineupData.Find(lineupid))
    {
        for (const SiteInfo& site : info->SiteList)
        {
            if (site.SiteId == siteId)
            {
                return {site.PosX, 0.0f, site.PosZ};
            }
        }
    }
    // An unknown lineup or site gives the same value as a site at the origin, so callers cannot
    // tell them apart.
    return {0.0f, 0.0f, 0.0f};
}

// The pointer looks into the cache, so it must not be kept across Clear or a new conversion. An
// unknown id is logged and gives null.
const LineupInfo* RoleLineupManager::GetLineupInfoById(int lineupid)
{
    if (LineupData.Count() == 0)
    {
        ConvertPCToMobile();
    }
    const LineupInfo* info = LineupData.Find(lineupid);
    if (info == nullptr)
    {
        CDebug::Log("没有找到ID为:{0}的阵法配置", lineupid);
    }
    return info;
}

Platform::Engine::Vector3 RoleLineupManager::ConvertToFightPos(int x, int y)
{
    return {static_cast<float>(x) / SceneDefine::PIX_MP + static_cast<float>(SceneDefine::FIGHT_ORIGIN_X), 0.0f,
            static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z) +
                static_cast<float>(y) / SceneDefine::PIX_MP / SceneDefine::SCALE_Z};
}

} // namespace CorvaGame
