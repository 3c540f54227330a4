#pragma once
// Where each site of each lineup stands on the fight field: the lineup table's layout pixels of a
// 1024 x 768 screen, widened to the screen's aspect, or the lineup-position table's exact place, turned
// once into field positions and kept until Clear.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

struct SiteInfo
{
    int32_t SiteId = 0;
    float PosX = 0;
    float PosZ = 0;
    int32_t Row = 0;
    int32_t Col = 0;
};

struct LineupInfo
{
    int32_t LineupId = 0;
    std::string Name;
    std::vector<SiteInfo> SiteList;
};

class RoleLineupManager : public CorvaFramework::Singleton<RoleLineupManager>
{
public:
    static constexpr int OUR_SITE_INDEX_MIN = 1;
    static constexpr int OUR_SITE_INDEX_MAX = 55;
    static constexpr int ENEMY_SITE_INDEX_MIN = 101;
    static constexpr int ENEMY_SITE_INDEX_MAX = 155;
    static constexpr int VIEWER_SITE_INDEX_MIN = 200;

    void ConvertPCToMobile();
    // The site's place in that lineup, or the origin.
    Platform::Engine::Vector3 GetPosById(int lineupid, int siteId);
    const LineupInfo* GetLineupInfoById(int lineupid);
    static Platform::Engine::Vector3 ConvertToFightPos(int x, int y);
    void Clear() { LineupData.Clear(); }

    Platform::Runtime::OrderedDictionary<int32_t, LineupInfo> LineupData;
};

} // namespace CorvaGame
