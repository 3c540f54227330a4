/*
 * Looks up an npc row by key name in the npc pool.
 */
#include "game/script/DataScriptAPI.h"

namespace CorvaGame
{

std::shared_ptr<npc> DataScriptAPI::Get_npc_keyname(const std::string& keyName)
{
    return npcDataPool::Instance().GetNpcByKeyName(keyName);
}

} // namespace CorvaGame
