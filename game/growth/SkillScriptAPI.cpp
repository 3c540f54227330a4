/*
 * Hands scripts the skill manager's own learned-skill store or one record from it; a missing
 * record becomes a LuaException naming the id instead of a null result.
 */
#include "game/growth/SkillScriptAPI.h"

#include <string>

#include "platform/lua/LuaException.h"

namespace CorvaGame
{

std::shared_ptr<SkillInfoDic> SkillScriptAPI::GetAllSkillInfo()
{
    return SkillDataManager::Instance().SkillDic();
}

std::shared_ptr<skill_Info> SkillScriptAPI::GetSkillInfo_ByGuid(uint16_t skillGuid)
{
    std::shared_ptr<skill_Info> info = SkillDataManager::Instance().SkillDic()->Get(skillGuid);
    if (!info)
    {
        throw Platform::Lua::LuaException("no learned skill has the id " + std::to_string(skillGuid));
    }
    return info;
}

} // namespace CorvaGame
