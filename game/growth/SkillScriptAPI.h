#pragma once
// The skill manager's faces for scripts: the learned-skill store itself and one of its records.

#include <cstdint>
#include <memory>

#include "game/growth/SkillDataManager.h"

namespace CorvaGame
{

class SkillScriptAPI
{
public:
    static std::shared_ptr<SkillInfoDic> GetAllSkillInfo();
    // A script error for an id the store does not hold.
    static std::shared_ptr<skill_Info> GetSkillInfo_ByGuid(uint16_t skillGuid);
};

} // namespace CorvaGame
