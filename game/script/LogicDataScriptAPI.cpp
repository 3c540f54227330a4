/*
 * Gives scripts plain get and set access to the login values held by the single GameDataManager
 * instance. No value is cached, checked or converted here, so a setter's value is what the
 * matching getter reads next, and anything else that changes the manager is seen as well. The role
 * summaries are the exception in form: they are stored as an optional list and read back through a
 * shared view.
 */
#include "game/script/LogicDataScriptAPI.h"

#include "game/app/GameDataManager.h"

namespace CorvaGame
{

namespace
{

// The instance is asked for on every call instead of being kept in a static reference, so this
// layer holds no state of its own.
GameDataManager& Data()
{
    return GameDataManager::Instance();
}

} // namespace

std::string LogicDataScriptAPI::GetGameDataServerName()
{
    // Returned by value: the script's text does not change when the server name is set again.
    return Data().ServerName;
}

void LogicDataScriptAPI::SetGameDataInputLimit(bool inputlimit)
{
    Data().InputLimit = inputlimit;
}

bool LogicDataScriptAPI::GetGameDataInputLimit()
{
    return Data().InputLimit;
}

void LogicDataScriptAPI::SetGameDataGroupID(int32_t groupid)
{
    Data().GroupID = groupid;
}

int32_t LogicDataScriptAPI::GetGameDataGroupID()
{
    return Data().GroupID;
}

void LogicDataScriptAPI::SetGameDataServerName(const std::string& servername)
{
    Data().ServerName = servername;
}

void LogicDataScriptAPI::SetGameDataServerIndex(uint32_t serverindex)
{
    Data().ServerIndex = serverindex;
}

uint32_t LogicDataScriptAPI::GetGameDataServerIndex()
{
    return Data().ServerIndex;
}

void LogicDataScriptAPI::SetGameDataLastSelectRole(uint64_t lastselectrole)
{
    Data().LastSelectRole = lastselectrole;
}

uint64_t LogicDataScriptAPI::GetGameDataLastSelectRole()
{
    return Data().LastSelectRole;
}

void LogicDataScriptAPI::SetCurrentEnterPlayer(const std::string& currententerplayer)
{
    Data().CurrentEnterPlayer = currententerplayer;
}

std::string LogicDataScriptAPI::GetCurrentEnterPlayer()
{
    return Data().CurrentEnterPlayer;
}

void LogicDataScriptAPI::SetFangChenMi(bool fangchenmi)
{
    Data().FangChenMi = fangchenmi;
}

bool LogicDataScriptAPI::GetFangChenMi()
{
    return Data().FangChenMi;
}

void LogicDataScriptAPI::SetGameDataLastEnterRole(uint64_t lastenterrole)
{
    Data().LastEnterRole = lastenterrole;
}

uint64_t LogicDataScriptAPI::GetGameDataLastEnterRole()
{
    return Data().LastEnterRole;
}

LogicDataScriptAPI::RoleBriefList LogicDataScriptAPI::GetRoleBriefInfos()
{
    // Wraps the shared array instead of building a new vector of summaries for each call.
    return RoleBriefList(Data().RoleBriefInfos.Shared());
}

void LogicDataScriptAPI::SetRoleBriefInfos(RoleBriefs rolebriefinfos)
{
    // The parameter is the function's own copy, so moving it out spares a second copy of the
    // vector. An empty optional goes through the same assignment and is stored like a list.
    Data().RoleBriefInfos = std::move(rolebriefinfos);
}

} // namespace CorvaGame
